// Accelerator texts ("Alt+Shift+D") parsed into a modifier set and one key: the key identity
// by which every two shortcuts are compared, whatever order or letter case they are written in.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillmar::desktop {

enum Modifier : std::uint8_t {
  modifier_control = 1,
  modifier_alt = 2,
  modifier_shift = 4,
  modifier_super = 8,  // the Command key on macOS, the logo key elsewhere
};

// Two accelerators are equal, and ordered, by their key identity alone; the text they were
// read from goes along for what is recorded and shown.
struct Accelerator {
  std::uint8_t modifiers = 0;  // Modifier bits
  std::string key;             // one of accelerator_key_names(), in that spelling
  std::string text;            // as the caller gave it to parse_accelerator

  bool operator==(const Accelerator& other) const {
    return modifiers == other.modifiers && key == other.key;
  }
  std::strong_ordering operator<=>(const Accelerator& other) const {
    if (auto by_modifiers = modifiers <=> other.modifiers; by_modifiers != 0) return by_modifiers;
    return key <=> other.key;
  }
};

// Modifier names Control, Alt, Shift, Super, then one key name, joined by "+" without spaces;
// names are matched without regard to ASCII letter case, each modifier at most once. The key
// names are exactly those the interface's recorder writes. The caller trims the text.
std::optional<Accelerator> parse_accelerator(std::string_view text);

// Every key name the parser accepts, in its canonical spelling.
std::span<const std::string_view> accelerator_key_names();

// The text trimmed of White_Space at both ends, as every use of an accelerator takes it.
std::string_view trim_accelerator(std::string_view text);

}  // namespace quillmar::desktop
