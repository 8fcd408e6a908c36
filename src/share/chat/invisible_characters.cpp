#include "share/chat/invisible_characters.h"

#include <array>
#include <utility>

namespace quillmar::share {

namespace {

// Soft hyphen, joiners and marks, direction controls, Hangul fillers, variation selectors, the
// byte order mark, interlinear annotation and the tag characters.
constexpr std::array<std::pair<char32_t, char32_t>, 15> invisible_ranges{{
    {0x00AD, 0x00AD},
    {0x034F, 0x034F},
    {0x061C, 0x061C},
    {0x115F, 0x1160},
    {0x17B4, 0x17B5},
    {0x180E, 0x180E},
    {0x200B, 0x200F},
    {0x202A, 0x202E},
    {0x2060, 0x206F},
    {0x3164, 0x3164},
    {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},
    {0xFFF9, 0xFFFB},
    {0xE0000, 0xE007F},
}};

}  // namespace

bool is_invisible_character(char32_t c) {
  for (auto [first, last] : invisible_ranges) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

}  // namespace quillmar::share
