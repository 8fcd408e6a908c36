/*
 * Keeps the grabbed keys and those held elsewhere in two sets under one mutex, and logs and prints
 * register and unregister calls. fire looks up the parsed key and passes the handler the
 * accelerator as it was grabbed, not as the test spelled it.
 */
#include "fake_global_shortcuts.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace quillmar::testing {

void FakeGlobalShortcuts::record(const std::string& kind, const std::string& accelerator) {
  log_.record("os." + kind + " " + accelerator);
  nlohmann::ordered_json line{{"os", kind}, {"accelerator", accelerator}};
  // Invalid UTF-8 in the text is replaced instead of throwing.
  log_.print(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FakeGlobalShortcuts::set_key_handler(desktop::ShortcutKeyHandler handler) {
  std::lock_guard lock(shortcuts_mutex_);
  key_handler_ = std::move(handler);
}
Status FakeGlobalShortcuts::register_shortcut(const desktop::Accelerator& accelerator) {
  // Comes before the check, so refused attempts are logged too.
  record("register", accelerator.text);
  std::lock_guard lock(shortcuts_mutex_);
  if (held_elsewhere_.count(accelerator)) return error("the shortcut is held by another program");
  // Inserting an equal key changes nothing, so a repeated grab keeps the first text.
  grabbed_.insert(accelerator);
  return {};
}
Status FakeGlobalShortcuts::unregister_shortcut(const desktop::Accelerator& accelerator) {
  record("unregister", accelerator.text);
  std::lock_guard lock(shortcuts_mutex_);
  grabbed_.erase(accelerator);
  return {};
}
void FakeGlobalShortcuts::hold_elsewhere(const std::string& accelerator) {
  auto key = desktop::parse_accelerator(accelerator);
  std::lock_guard lock(shortcuts_mutex_);
  if (key) held_elsewhere_.insert(std::move(*key));  // a text that is no key holds nothing
}
bool FakeGlobalShortcuts::fire(const std::string& accelerator, desktop::ShortcutEvent event) {
  auto key = desktop::parse_accelerator(accelerator);
  desktop::ShortcutKeyHandler handler;
  desktop::Accelerator grab;
  {
    std::lock_guard lock(shortcuts_mutex_);
    auto it = key ? grabbed_.find(*key) : grabbed_.end();
    if (it == grabbed_.end() || !key_handler_) return false;
    // Handler and grab are copied so the call can happen unlocked; a handler that registers a
    // shortcut would otherwise lock the mutex twice on one thread.
    handler = key_handler_;
    grab = *it;
  }
  (void)handler(grab, event);  // the handler may register or unregister
  return true;
}
bool FakeGlobalShortcuts::is_registered(const std::string& accelerator) {
  auto key = desktop::parse_accelerator(accelerator);
  std::lock_guard lock(shortcuts_mutex_);
  return key && grabbed_.count(*key) > 0;
}
std::vector<std::string> FakeGlobalShortcuts::registered_texts() {
  std::lock_guard lock(shortcuts_mutex_);
  std::vector<std::string> texts;
  for (const auto& grab : grabbed_) texts.push_back(grab.text);
  std::sort(texts.begin(), texts.end());
  return texts;
}

}  // namespace quillmar::testing
