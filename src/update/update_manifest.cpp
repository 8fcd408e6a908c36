/*
 * Turns the manifest's text into an UpdateManifest or one error. The text is parsed first, then
 * the three string fields are read, then the version and the address are checked; the first
 * failure returns, so a caller never gets a half-filled manifest.
 */
#include "update/update_manifest.h"

#include <algorithm>

#include "json/strict_json.h"

namespace quillmar::update {

bool is_https_url(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (!url.starts_with(scheme)) return false;
  std::string_view rest = url.substr(scheme.size());
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty() || host.starts_with(':') || host.find('@') != std::string_view::npos) {
    return false;
  }
  // Without the cast, a byte above 0x7f would be negative where char is signed, and would be
  // refused as a control character.
  return std::all_of(url.begin(), url.end(),
                     [](char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7f; });
}

Result<UpdateManifest> parse_update_manifest(std::string_view text) {
  auto parsed = json::parse(text, json::RepeatedKeys::Refuse);
  if (!parsed) return error("manifest: " + parsed.error());
  const auto& object = *parsed;
  if (!object.is_object()) return error("manifest: not an object");
  auto text_field = [&](const char* key) -> Result<std::string> {
    auto it = object.find(key);
    if (it == object.end()) return error(std::string("manifest: missing key ") + key);
    if (!it->is_string()) return error(std::string("manifest: key ") + key + " is not a string");
    return it->get<std::string>();
  };
  auto version = text_field("version");
  if (!version) return error(version.error());
  auto archive = text_field("archive");
  if (!archive) return error(archive.error());
  auto signature = text_field("signature");
  if (!signature) return error(signature.error());
  auto semantic = parse_semantic_version(*version);
  if (!semantic) return error("manifest: " + semantic.error());
  if (!is_https_url(*archive)) return error("manifest: the archive address is not https");
  return UpdateManifest{*version, *semantic, *archive, *signature};
}

}  // namespace quillmar::update
