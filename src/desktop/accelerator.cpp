/*
 * Turns a shortcut text into modifier bits and a key in its table spelling, so texts written
 * differently can compare equal. The parser consumes one modifier name per plus sign, then looks
 * up the remainder in the key table. The listing of key names hands out that same table, so it
 * matches what the parser accepts.
 */
#include "desktop/accelerator.h"

#include <array>

#include "text/unicode_text.h"

namespace quillmar::desktop {

namespace {

using namespace std::string_view_literals;

// Letters, digits, F1 to F12, the named keys, the arrows and five punctuation keys.
constexpr std::array all_key_names{
    "A"sv,        "B"sv,     "C"sv,    "D"sv,         "E"sv,      "F"sv,    "G"sv,   "H"sv,
    "I"sv,        "J"sv,     "K"sv,    "L"sv,         "M"sv,      "N"sv,    "O"sv,   "P"sv,
    "Q"sv,        "R"sv,     "S"sv,    "T"sv,         "U"sv,      "V"sv,    "W"sv,   "X"sv,
    "Y"sv,        "Z"sv,     "0"sv,    "1"sv,         "2"sv,      "3"sv,    "4"sv,   "5"sv,
    "6"sv,        "7"sv,     "8"sv,    "9"sv,         "F1"sv,     "F2"sv,   "F3"sv,  "F4"sv,
    "F5"sv,       "F6"sv,    "F7"sv,   "F8"sv,        "F9"sv,     "F10"sv,  "F11"sv, "F12"sv,
    "Space"sv,    "Enter"sv, "Tab"sv,  "Backspace"sv, "Delete"sv, "Home"sv, "End"sv, "PageUp"sv,
    "PageDown"sv, "Up"sv,    "Down"sv, "Left"sv,      "Right"sv,  "-"sv,    "="sv,   ","sv,
    "."sv,        "/"sv,
};

struct ModifierName {
  std::string_view name;
  Modifier bit;
};
constexpr std::array<ModifierName, 4> modifier_names{{
    {"Control", modifier_control},
    {"Alt", modifier_alt},
    {"Shift", modifier_shift},
    {"Super", modifier_super},
}};

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only A to Z, independent of the locale; bytes of non-ASCII text must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const std::string_view> accelerator_key_names() { return all_key_names; }

std::string_view trim_accelerator(std::string_view text) { return text::trim_white_space(text); }

std::optional<Accelerator> parse_accelerator(std::string_view text) {
  Accelerator parsed;
  // Copied before the loop shortens the view, so it keeps the modifiers as written.
  parsed.text = std::string(text);
  for (;;) {
    auto plus = text.find('+');
    if (plus == std::string_view::npos) break;
    auto part = text.substr(0, plus);
    text.remove_prefix(plus + 1);
    bool known = false;
    for (const auto& modifier : modifier_names) {
      if (!equal_ignoring_ascii_case(part, modifier.name)) continue;
      if (parsed.modifiers & modifier.bit) return std::nullopt;  // written twice
      parsed.modifiers |= modifier.bit;
      known = true;
    }
    if (!known) return std::nullopt;
  }
  // The remainder must be a key name: "alt+SHIFT+d" gives modifiers 2 | 4 = 6 and key "D", while
  // "Alt+" leaves an empty text that matches nothing.
  for (auto name : all_key_names) {
    if (equal_ignoring_ascii_case(text, name)) {
      parsed.key = std::string(name);
      return parsed;
    }
  }
  return std::nullopt;
}

}  // namespace quillmar::desktop
