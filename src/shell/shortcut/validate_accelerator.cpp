/*
 * Decides whether a text can serve as a global shortcut by parsing it to a key identity and
 * looking that up among the parsed reserved ones. Comparing two texts goes through the same check,
 * so both operations agree on what is valid.
 */
#include "shell/shortcut/validate_accelerator.h"

#include <array>
#include <vector>

namespace quillmar::shell::shortcut {

namespace {

using namespace std::string_view_literals;
using desktop::Accelerator;
using desktop::parse_accelerator;

constexpr std::array reserved_table{
    "Super+C"sv,       "Super+V"sv,       "Super+X"sv,       "Super+Z"sv,
    "Super+A"sv,       "Super+S"sv,       "Super+Q"sv,       "Super+W"sv,
    "Super+Tab"sv,     "Super+Space"sv,   "Super+H"sv,       "Super+M"sv,
    "Super+Shift+Z"sv, "Super+Shift+3"sv, "Super+Shift+4"sv, "Super+Shift+5"sv,
};

// Parsed once; a row that did not parse would simply be missing.
const std::vector<Accelerator>& reserved_identities() {
  static const std::vector<Accelerator> identities = [] {
    std::vector<Accelerator> parsed;
    for (auto text : reserved_table) {
      if (auto identity = parse_accelerator(text)) parsed.push_back(std::move(*identity));
    }
    return parsed;
  }();
  return identities;
}

// Shift is left out, so "Shift+D" gives zero under this mask and is invalid, while "Alt+Shift+D"
// keeps its Alt bit and goes on to the reserved check.
constexpr std::uint8_t non_shift_modifiers =
    desktop::modifier_super | desktop::modifier_control | desktop::modifier_alt;

}  // namespace

std::span<const std::string_view> reserved_accelerators() { return reserved_table; }

AcceleratorCheck validate_accelerator(std::string_view text) {
  auto parsed = parse_accelerator(desktop::trim_accelerator(text));
  if (!parsed || (parsed->modifiers & non_shift_modifiers) == 0) return {};
  for (const auto& reserved : reserved_identities()) {
    if (reserved == *parsed) return {AcceleratorCheck::Kind::reserved, std::move(*parsed)};
  }
  return {AcceleratorCheck::Kind::valid, std::move(*parsed)};
}

bool same_shortcut(std::string_view a, std::string_view b) {
  auto first = validate_accelerator(a);
  // A reserved or invalid text matches nothing, not even itself: "Super+C" against "Super+C" is
  // false.
  if (!first.valid()) return false;
  auto second = validate_accelerator(b);
  return second.valid() && first.identity == second.identity;
}

}  // namespace quillmar::shell::shortcut
