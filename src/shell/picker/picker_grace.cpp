/*
 * Keeps the popover up while a native picker has the focus, and takes it down later if the focus
 * does not come back. An opening stores its time and a new number under the PickerState lock, then
 * posts a delayed check that carries the number; a close clears the time and, if a focus loss was
 * noted meanwhile, posts a shorter check. Both checks look at the window again before hiding it,
 * and release the lock first because dismiss_popover takes it too.
 */
#include "shell/picker/picker_grace.h"

#include "shell/picker/picker_state.h"
#include "shell/popover/show_popover.h"

namespace quillmar::shell::picker {

namespace {

// Visible without the focus; a missing window or a failed query is no.
bool visible_unfocused(desktop::App& app) {
  auto window = app.window(popover::popover_label);
  if (!window) return false;
  auto visible = (*window)->is_visible();
  auto focused = (*window)->is_focused();
  return visible && focused && *visible && !*focused;
}

}  // namespace

std::chrono::seconds grace_period(bool is_color) { return is_color ? color_grace : file_grace; }

bool within_grace(desktop::Instant opened_at, desktop::Instant now, bool is_color) {
  if (now < opened_at) return true;
  auto whole_seconds = std::chrono::duration_cast<std::chrono::seconds>(now - opened_at);
  // For a colour panel 29.9 s is cut to 29 and still covered, while 30.0 s is not.
  return whole_seconds < grace_period(is_color);
}

void set_picker_open(desktop::App& app, bool open, PickerKind kind) {
  auto& state = app.state<PickerState>();
  if (open) {
    auto window = app.window(popover::popover_label);
    bool visible = false;
    if (window) {
      auto answer = (*window)->is_visible();
      visible = answer && *answer;
    }
    // A picker opened over a hidden popover is nothing to wait for.
    if (!visible) return;
    bool is_color = kind == PickerKind::Color;
    std::uint64_t openings;
    {
      auto now = app.clock().monotonic_now();
      auto picker = state.lock();
      openings = ++picker->openings;
      picker->opened_at = now;
      picker->blurred = false;
      picker->is_color = is_color;
    }
    app.post_after(grace_period(is_color),
                   [&app, openings] { expire_picker_period(app, openings); });
    return;
  }

  bool was_blurred;
  {
    auto picker = state.lock();
    // Both are needed: blurred stays set after a period has ended some other way, and such a close
    // must not post a check.
    was_blurred = picker->opened_at && picker->blurred;
    picker->opened_at.reset();
  }
  if (was_blurred) app.post_after(post_close_check, [&app] { hide_popover_if_unfocused(app); });
}

void expire_picker_period(desktop::App& app, std::uint64_t openings) {
  {
    auto picker = app.state<PickerState>().lock();
    // A newer opening has raised the counter, so an older watchdog stops here and leaves that
    // period to its own.
    if (picker->openings != openings || !picker->opened_at) return;
    picker->opened_at.reset();
  }
  if (visible_unfocused(app)) (void)popover::dismiss_popover(app);
}

void hide_popover_if_unfocused(desktop::App& app) {
  if (app.state<PickerState>().lock()->opened_at) return;
  if (visible_unfocused(app)) (void)popover::dismiss_popover(app);
}

}  // namespace quillmar::shell::picker
