/*
 * Prepares an asset body for the page: picks a MIME type from the path and, for a document, writes
 * the security policy into the HTML. asset_response is the entry point; it calls
 * with_security_policy, which asks head_content_start for an insertion offset and falls back to
 * doctype_end. Matching is done on lower-cased copies, while the HTML itself goes out with its
 * case intact.
 */
#include "app/asset_response.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace quillmar::app {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 20> mime_types{{
    {".html", "text/html;charset=utf-8"},
    {".js", "text/javascript;charset=utf-8"},
    {".mjs", "text/javascript;charset=utf-8"},
    {".css", "text/css;charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".txt", "text/plain;charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".webp", "image/webp"},
    {".gif", "image/gif"},
    {".ico", "image/x-icon"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".mp3", "audio/mpeg"},
    {".ogg", "audio/ogg"},
    {".wav", "audio/wav"},
}};

// std::tolower is undefined for negative values other than EOF, so bytes above 0x7F go through
// unsigned char first.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Escapes text for a double-quoted attribute: 'self' keeps its single quotes, while a double quote
// in the policy is replaced and cannot end the attribute early.
std::string html_attribute(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Where the content of <head> begins; npos when there is no head tag.
std::size_t head_content_start(std::string_view html) {
  // Lower-casing keeps the length, so an offset found in the copy is valid in the original: a page
  // that opens with a bare HEAD tag has its '>' at index 5 and yields 6.
  std::string folded(html.size(), '\0');
  std::transform(html.begin(), html.end(), folded.begin(), lower);
  for (std::size_t at = folded.find("<head"); at != std::string::npos;
       at = folded.find("<head", at + 1)) {
    std::size_t after = at + 5;
    if (after >= folded.size()) return std::string::npos;
    char next = folded[after];
    // "<header" is not the head.
    if (next != '>' && next != '/' && !std::isspace(static_cast<unsigned char>(next))) continue;
    std::size_t close = folded.find('>', after);
    return close == std::string::npos ? std::string::npos : close + 1;
  }
  return std::string::npos;
}

// Just after a leading <!doctype ...>, so the tag does not put the page in quirks mode; else 0.
std::size_t doctype_end(std::string_view html) {
  std::string head(html.substr(0, 9));
  std::transform(head.begin(), head.end(), head.begin(), lower);
  if (head != "<!doctype") return 0;
  std::size_t close = html.find('>');
  return close == std::string_view::npos ? 0 : close + 1;
}

}  // namespace

std::string mime_type_for(std::string_view path) {
  // The last dot counts only after the last slash: /v1.2/readme has its dot at 3 and its slash at
  // 5, so it has no extension, while /app.min.js yields .js.
  auto dot = path.rfind('.');
  auto slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  std::string extension(path.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(), lower);
  for (const auto& [known, type] : mime_types) {
    if (extension == known) return std::string(type);
  }
  return "application/octet-stream";
}

std::string with_security_policy(std::string_view html, std::string_view policy) {
  std::string tag =
      R"(<meta http-equiv="Content-Security-Policy" content=")" + html_attribute(policy) + R"(">)";
  std::size_t at = head_content_start(html);
  // With neither a head tag nor a doctype the offset is 0, and the policy tag goes before
  // everything else.
  if (at == std::string::npos) at = doctype_end(html);
  std::string out;
  out.reserve(html.size() + tag.size());
  out.append(html.substr(0, at)).append(tag).append(html.substr(at));
  return out;
}

desktop::AssetResponse asset_response(std::string_view path, std::string body, bool document,
                                      std::string_view policy) {
  if (document) body = with_security_policy(body, policy);
  return {mime_type_for(path), std::move(body)};
}

}  // namespace quillmar::app
