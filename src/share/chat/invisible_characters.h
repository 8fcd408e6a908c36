// Characters that render as nothing and could hide text in a chat message or a display name.
#pragma once

namespace quillmar::share {

bool is_invisible_character(char32_t c);

}  // namespace quillmar::share
