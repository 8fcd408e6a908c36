// The native picker (file or colour dialog) the interface reported open, if any.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/guarded.h"
#include "desktop/clock.h"

namespace quillmar::shell::picker {

struct PickerData {
  std::optional<desktop::Instant> opened_at;  // none: no picker open
  bool blurred = false;
  bool is_color = false;
  std::uint64_t openings = 0;
};

// Locked alone and briefly; the order of all state locks is in shell/state_lock_order.h.
struct PickerState : Guarded<PickerData> {
  static constexpr std::string_view state_name = "quillmar_lib::shell::picker::PickerState";
};

}  // namespace quillmar::shell::picker
