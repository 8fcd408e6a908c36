#include "shell/shortcut/shortcut_registry.h"

#include <utility>

namespace quillmar::shell::shortcut {

ShortcutRegistry::ShortcutRegistry(desktop::GlobalShortcuts& system) : system_(system) {
  system_.set_key_handler(
      [this](const desktop::Accelerator& accelerator, desktop::ShortcutEvent event) {
        return deliver(accelerator, event);
      });
}

Status ShortcutRegistry::add(const desktop::Accelerator& accelerator, ShortcutHandler handler) {
  {
    std::lock_guard lock(entries_mutex_);
    // The entry is in place before the grab, so a press that comes at once finds its handler.
    auto [entry, inserted] = entries_.try_emplace(
        accelerator, Entry{std::make_shared<ShortcutHandler>(std::move(handler))});
    if (!inserted) return error("the shortcut is already registered");
  }
  auto granted = system_.register_shortcut(accelerator);
  std::lock_guard lock(entries_mutex_);
  auto entry = entries_.find(accelerator);
  if (!granted) {
    entries_.erase(entry);
    return granted;
  }
  entry->second.granted = true;
  return {};
}

Status ShortcutRegistry::remove(const desktop::Accelerator& accelerator) {
  {
    std::lock_guard lock(entries_mutex_);
    auto entry = entries_.find(accelerator);
    // One still being asked for is not registered yet; its add finishes it.
    if (entry == entries_.end() || !entry->second.granted) {
      return error("the shortcut is not registered");
    }
    entries_.erase(entry);
  }
  return system_.unregister_shortcut(accelerator);
}

bool ShortcutRegistry::deliver(const desktop::Accelerator& accelerator,
                               desktop::ShortcutEvent event) {
  std::shared_ptr<ShortcutHandler> handler;
  {
    std::lock_guard lock(entries_mutex_);
    auto entry = entries_.find(accelerator);
    if (entry == entries_.end()) return false;
    bool pressed = event == desktop::ShortcutEvent::Pressed;
    if (pressed && entry->second.down) return true;     // a key repeat: taken, not handled
    if (!pressed && !entry->second.down) return false;  // no press of ours went before
    entry->second.down = pressed;
    handler = entry->second.handler;
  }
  (*handler)(event);
  return true;
}

ShortcutRegistry& shortcut_registry(desktop::App& app) { return app.state<ShortcutRegistry>(); }

}  // namespace quillmar::shell::shortcut
