#include "desktop/key_repeat_filter.h"

namespace quillmar::desktop {

bool KeyRepeatFilter::take(const GrabbedKeyEvent& event, const Deliver& deliver) {
  if (event.kind == ShortcutEvent::Pressed) {
    auto released = released_at_.find(event.keycode);
    bool repeat = released != released_at_.end() && released->second == event.time;
    if (released != released_at_.end()) released_at_.erase(released);
    if (repeat) {
      down_.insert(event.keycode);
      return true;
    }
    bool taken = deliver(event.keycode, ShortcutEvent::Pressed);
    if (taken) down_.insert(event.keycode);
    return taken;
  }
  if (down_.erase(event.keycode) == 0) return deliver(event.keycode, ShortcutEvent::Released);
  released_at_[event.keycode] = event.time;
  deliver(event.keycode, ShortcutEvent::Released);
  return true;
}

}  // namespace quillmar::desktop
