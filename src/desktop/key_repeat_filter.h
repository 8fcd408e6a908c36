// Key repeat of grabbed keys, for a display server that repeats a held key as a release and a
// press with one timestamp. A release of a key whose press was taken goes on at once and its
// time is kept; a press of that key with the same time is the repeat and is dropped. Nothing
// waits for the event that may follow, so a busy event loop cannot split the pair.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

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

 private:
  std::set<std::uint8_t> down_;                        // press taken, not released yet
  std::map<std::uint8_t, std::uint32_t> released_at_;  // last release of a key that was down
};

}  // namespace quillmar::desktop
