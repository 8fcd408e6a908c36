// Making user text inert for the chat service's formatting: no markup, no mentions, no hidden
// characters, no line breaks.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::share {

// Controls become spaces, invisible characters go, and each markup character (\ * _ ~ ` | < > #
// - [ ] ( ) : @) gets a backslash before it. Invalid UTF-8 becomes U+FFFD.
std::string escape_chat_markdown(std::string_view text);

// A message that begins with digits and a full stop would render as a numbered list item; the
// full stop is escaped. Only the very beginning counts.
std::string escape_leading_ordinal(std::string_view message);

}  // namespace quillmar::share
