// Whether an accelerator text may be used as a global shortcut at all, and the key-identity
// comparison of two texts.
#pragma once

#include <span>
#include <string_view>

#include "desktop/accelerator.h"

namespace quillmar::shell::shortcut {

struct AcceleratorCheck {
  enum class Kind { invalid, reserved, valid };
  Kind kind = Kind::invalid;
  desktop::Accelerator identity;  // meaningful when valid

  bool valid() const { return kind == Kind::valid; }
};

// The system's own shortcuts, in table order; compared by key identity.
std::span<const std::string_view> reserved_accelerators();

// Trims and parses the text; it needs Super, Control or Alt (Shift alone is not enough) and must
// not be one of the reserved shortcuts.
AcceleratorCheck validate_accelerator(std::string_view text);

// Both texts are valid and name the same modifier set and key.
bool same_shortcut(std::string_view a, std::string_view b);

}  // namespace quillmar::shell::shortcut
