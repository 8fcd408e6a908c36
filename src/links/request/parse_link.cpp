/*
 * Checks a link from the outside in, then hands its one segment to percent_decode and the parser
 * for its action. The character checks see the text before decoding, so a name may still hold ":"
 * or "/" when written as %3A or %2F.
 */
#include "links/request/parse_link.h"

#include <vector>

#include "links/request/percent_decode.h"
#include "links/request/request_text.h"

namespace quillmar::links {

namespace {

bool has_prefix(std::string_view link) {
  if (link.size() < link_prefix.size()) return false;
  for (std::size_t i = 0; i < link_prefix.size(); ++i) {
    char c = link[i];
    // Folds ASCII letters by hand, independent of the locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != link_prefix[i]) return false;
  }
  return true;
}

// Query strings, fragments, user and port parts and bracketed hosts are refused as a whole.
bool is_forbidden(char c) {
  switch (c) {
    case '#':
    case ':':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']': return true;
    default: return false;
  }
}

// Pieces between slashes, empty ones included.
std::vector<std::string_view> split_at_slashes(std::string_view rest) {
  // "roll/2d6" gives "roll" and "2d6"; an empty text gives one empty piece, so the caller may take
  // front() without a test.
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    auto slash = rest.find('/', start);
    if (slash == std::string_view::npos) {
      pieces.push_back(rest.substr(start));
      return pieces;
    }
    pieces.push_back(rest.substr(start, slash - start));
    start = slash + 1;
  }
}

}  // namespace

Refusable<LinkRequest> parse_link(std::string_view link) {
  if (link.size() > longest_link) return LinkRejection::TooLong;
  if (!has_prefix(link)) return LinkRejection::NotQuillmar;
  auto rest = link.substr(link_prefix.size());
  for (char c : rest) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7E) return LinkRejection::BadCharacter;
  }
  // A second pass, so an invisible or non-ASCII byte anywhere is reported before a forbidden
  // character that stands ahead of it.
  for (char c : rest) {
    if (is_forbidden(c)) return LinkRejection::ForbiddenPart;
  }

  auto pieces = split_at_slashes(rest);
  std::string_view action = pieces.front();
  std::size_t segments = pieces.size() - 1;
  // One trailing slash counts as no segment: "open/" opens and "roll/" is Missing, but "roll//"
  // has two segments and is refused as ExtraSegments.
  bool no_segment = segments == 0 || (segments == 1 && pieces[1].empty());

  if (action == "open") {
    if (no_segment) return LinkRequest{OpenRequest{}};
    return LinkRejection::ExtraSegments;
  }
  if (action == "roll" || action == "favorite") {
    if (no_segment) return LinkRejection::Missing;
    if (segments > 1) return LinkRejection::ExtraSegments;
    auto decoded = percent_decode(pieces[1]);
    if (!decoded) return decoded.rejection();
    return action == "roll" ? parse_roll_argument(*decoded) : parse_favorite_name(*decoded);
  }
  return LinkRejection::UnknownAction;
}

}  // namespace quillmar::links
