/*
 * Holds back the release of a taken key until a later event or a flush settles it: a press with
 * the same keycode and time cancels it, and otherwise it is delivered before that later event is
 * handled.
 */
#include "desktop/key_repeat_filter.h"

#include <algorithm>

namespace quillmar::desktop {

bool KeyRepeatFilter::take(const GrabbedKeyEvent& event, const Deliver& deliver) {
  bool down = std::find(down_.begin(), down_.end(), event.keycode) != down_.end();
  if (event.kind == ShortcutEvent::Pressed) {
    if (held_ && held_->keycode == event.keycode && held_->time == event.time) {
      held_.reset();
      return true;
    }
    flush(deliver);
    bool taken = deliver(event.keycode, ShortcutEvent::Pressed);
    if (taken && !down) down_.push_back(event.keycode);
    return taken;
  }
  if (!down) return deliver(event.keycode, ShortcutEvent::Released);
  flush(deliver);
  held_ = event;
  return true;
}

void KeyRepeatFilter::flush(const Deliver& deliver) {
  if (!held_) return;
  std::uint8_t keycode = held_->keycode;
  // Cleared before delivering, so a flush made from inside the callback finds nothing held.
  held_.reset();
  down_.erase(std::remove(down_.begin(), down_.end(), keycode), down_.end());
  deliver(keycode, ShortcutEvent::Released);
}

}  // namespace quillmar::desktop
