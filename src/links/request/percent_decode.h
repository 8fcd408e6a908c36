// Decoding of one link segment.
#pragma once

#include <string>
#include <string_view>

#include "links/request/link_rejection.h"

namespace quillmar::links {

// "%" and two hex digits stand for one byte; every other byte is kept ("+" stays a plus).
// A broken escape or bytes that are not UTF-8: bad_encoding. A control character in the
// decoded text (tested before any trimming): control_character.
Refusable<std::string> percent_decode(std::string_view segment);

}  // namespace quillmar::links
