// The backend started on the fake desktop for the global-shortcut tests: saved settings and
// favourites put in place first, keys other programs hold, and the OS calls and events since
// the last look.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../persist/data_files.h"
#include "app/run.h"
#include "fake_desktop.h"
#include "persist/favorite.h"

namespace quillmar::testing {

class ShortcutApp {
 public:
  // Before start(): the saved main shortcut and favourites (id, shortcut).
  void save_shortcut(const std::string& accelerator) {
    nlohmann::json settings{{"schemaVersion", 2}, {"shortcut", accelerator}, {"seeded", true}};
    dir.put("settings.json", settings.dump());
  }
  void save_favorites(const std::vector<std::pair<std::string, std::optional<std::string>>>& saved) {
    auto list = nlohmann::json::array();
    for (const auto& [id, shortcut] : saved) {
      nlohmann::json favorite{{"id", id}, {"name", id}, {"expression", "1d20"}, {"mode", "normal"}};
      if (shortcut) favorite["shortcut"] = *shortcut;
      list.push_back(favorite);
    }
    dir.put("favorites.json", nlohmann::json{{"schemaVersion", 1}, {"favorites", list}}.dump());
  }

  // Starts with `held` taken by other programs; the start-up calls and events are looked at
  // through the first take_* calls.
  void start(const std::vector<std::string>& held = {}) {
    if (!dir.has("settings.json")) save_shortcut("Alt+Shift+D");
    desktop_ = std::make_unique<FakeDesktop>();
    for (const auto& accelerator : held) desktop_->fake_shortcuts().hold_elsewhere(accelerator);
    app::run(*desktop_);
  }

  FakeDesktop& desktop() { return *desktop_; }
  FakeDesktop* operator->() { return desktop_.get(); }
  FakeGlobalShortcuts& os() { return desktop_->fake_shortcuts(); }

  // "register TEXT" / "unregister TEXT", in order, since the last take.
  std::vector<std::string> take_os_calls() {
    std::vector<std::string> taken;
    auto calls = desktop_->calls();
    for (; calls_seen_ < calls.size(); ++calls_seen_) {
      if (calls[calls_seen_].rfind("os.", 0) == 0) taken.push_back(calls[calls_seen_].substr(3));
    }
    return taken;
  }
  // "event payload" since the last take.
  std::vector<std::string> take_emitted() {
    auto emitted = desktop_->emitted();
    std::vector<std::string> taken(emitted.begin() + static_cast<std::ptrdiff_t>(emitted_seen_),
                                   emitted.end());
    emitted_seen_ = emitted.size();
    return taken;
  }
  // Forgets what happened so far.
  void settle() {
    (void)take_os_calls();
    (void)take_emitted();
  }

  std::string invoke(const std::string& name, const nlohmann::json& args = nlohmann::json::object()) {
    auto reply = desktop_->invoke(name, args.dump());
    if (reply.kind == desktop::Reply::Kind::Error) return "error: " + reply.data;
    return reply.data;
  }
  void press(const std::string& accelerator) {
    EXPECT_TRUE(os().fire(accelerator, desktop::ShortcutEvent::Pressed)) << accelerator;
    desktop_->pump();
  }
  void release(const std::string& accelerator) {
    EXPECT_TRUE(os().fire(accelerator, desktop::ShortcutEvent::Released)) << accelerator;
    desktop_->pump();
  }

  DataDir dir;

 private:
  std::unique_ptr<FakeDesktop> desktop_;
  std::size_t calls_seen_ = 0;
  std::size_t emitted_seen_ = 0;
};

inline std::string status_json(const std::string& kind, const std::string& accelerator) {
  return nlohmann::ordered_json{{"kind", kind}, {"accelerator", accelerator}}.dump();
}

inline persist::Favorite favorite(std::string id, std::optional<std::string> shortcut) {
  persist::Favorite made;
  made.id = std::move(id);
  made.name = made.id;
  made.expression = "1d20";
  made.shortcut = std::move(shortcut);
  return made;
}

}  // namespace quillmar::testing
