// The colour rule for the dice and tray colours, applied when loading and when saving.
#pragma once

#include <string_view>

namespace quillmar::persist {

// A preset id (1 to 24 bytes of a-z and "-") or "#" and six hexadecimal digits of either case.
bool is_valid_color(std::string_view text);

}  // namespace quillmar::persist
