// Key repeat of grabbed keys, for a display server that repeats a held key as a release and a
// press with one timestamp. A release of a key whose press was taken is held back; a press of
// that key with the same timestamp right after it is the repeat, and both are dropped. A
// release that nothing follows at once is a real one and is handed on by flush().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "desktop/global_shortcuts.h"

namespace quillmar::desktop {

struct GrabbedKeyEvent {
  std::uint8_t keycode = 0;
  std::uint32_t time = 0;  // the server's timestamp
  ShortcutEvent kind = ShortcutEvent::Pressed;
};

class KeyRepeatFilter {
 public:
  // Hands an event on to the program; returns whether the program took it.
  using Deliver = std::function<bool(std::uint8_t keycode, ShortcutEvent kind)>;

  // An event of a grabbed key; returns whether it was taken (a dropped repeat is).
  bool take(const GrabbedKeyEvent& event, const Deliver& deliver);
  // Hands on the release held back, if any: call once the events that came with it are done.
  void flush(const Deliver& deliver);
  bool holding() const { return held_.has_value(); }

 private:
  std::optional<GrabbedKeyEvent> held_;
  std::vector<std::uint8_t> down_;  // keys whose press was taken and not released yet
};

}  // namespace quillmar::desktop
