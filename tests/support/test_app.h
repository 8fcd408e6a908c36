// The real backend started on the fake desktop, as `run` starts it, over a fresh home whose data
// directory a test may fill first: how the suites start it. Also what the suites look
// at afterwards: the OS calls, emitted events and printed lines since the last look.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/run.h"
#include "data_files.h"
#include "fake_desktop.h"
#include "persist/persist_lock.h"
#include "shell/pending_rolls.h"
#include "shell/picker/picker_state.h"
#include "shell/popover/popover_state.h"

namespace quillmar::testing {

// The "= {}" keep g++ 12 from warning about members a designated initializer leaves out.
struct StartOptions {
  // The command line of the launch that starts the backend.
  std::vector<std::string> launch = {};
  // Keys other programs hold from before start-up: registering them is refused.
  std::vector<std::string> held_elsewhere = {};
  // Unless the test saved settings.json: settings with the default main shortcut, already
  // seeded, so that start-up is not a first run.
  bool default_settings = false;
  // Every line the desktop prints from start-up's end on is kept for take_lines(), and each
  // window operation or event checks, from another thread, that the shell's state locks are free.
  bool collect_lines = false;
};

class TestApp {
 public:
  // Files put into `dir` before start() are what the start-up load finds. HOME is its fresh
  // home until the app is gone.
  DataDir dir;

  TestApp() = default;
  // Started at once: `TestApp app = TestApp::started();`.
  static TestApp started(StartOptions options = {}) { return TestApp(std::move(options)); }
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  void start(StartOptions options = {}) {
    if (options.default_settings && !dir.has("settings.json")) save_shortcut("Alt+Shift+D");
    desktop_ = std::make_unique<FakeDesktop>(std::move(options.launch));
    for (const auto& accelerator : options.held_elsewhere) os().hold_elsewhere(accelerator);
    app::run(*desktop_);
    if (options.collect_lines) collect_lines();
  }

  FakeDesktop& desktop() { return *desktop_; }
  FakeDesktop* operator->() { return desktop_.get(); }
  FakeGlobalShortcuts& os() { return desktop_->fake_shortcuts(); }

  // Saved before start(): the main shortcut, and favourites (id, shortcut) rolling 1d20.
  void save_shortcut(const std::string& accelerator) {
    nlohmann::json settings{{"schemaVersion", 2}, {"shortcut", accelerator}, {"seeded", true}};
    dir.put("settings.json", settings.dump());
  }
  void save_favorites(
      const std::vector<std::pair<std::string, std::optional<std::string>>>& saved) {
    auto list = nlohmann::json::array();
    for (const auto& [id, shortcut] : saved) {
      nlohmann::json favorite{{"id", id}, {"name", id}, {"expression", "1d20"}, {"mode", "normal"}};
      if (shortcut) favorite["shortcut"] = *shortcut;
      list.push_back(favorite);
    }
    dir.put("favorites.json", nlohmann::json{{"schemaVersion", 1}, {"favorites", list}}.dump());
  }

  // Commands as the page sends them. Every command gives PersistLock back, whatever happened.
  desktop::Reply invoke(const std::string& name, const std::string& args_json = "{}") {
    auto reply = desktop_->invoke(name, args_json);
    expect_lock_free();
    return reply;
  }
  desktop::Reply invoke_raw(const std::string& name, std::string body,
                            desktop::Headers headers = {}) {
    auto reply = desktop_->invoke_raw(name, std::move(body), std::move(headers));
    expect_lock_free();
    return reply;
  }
  // The reply's text, or "error: " and the message.
  std::string answer(const std::string& name,
                     const nlohmann::json& args = nlohmann::json::object()) {
    auto reply = invoke(name, args.dump());
    if (reply.kind == desktop::Reply::Kind::Error) return "error: " + reply.data;
    return reply.data;
  }
  nlohmann::json load_state() {
    auto reply = invoke("load_state");
    EXPECT_EQ(reply.kind, desktop::Reply::Kind::Json) << reply.data;
    return nlohmann::json::parse(reply.data, nullptr, false);
  }

  // A key press or release on a registered global shortcut.
  void press(const std::string& accelerator) {
    EXPECT_TRUE(os().fire(accelerator, desktop::ShortcutEvent::Pressed)) << accelerator;
    desktop_->pump();
  }
  void release(const std::string& accelerator) {
    EXPECT_TRUE(os().fire(accelerator, desktop::ShortcutEvent::Released)) << accelerator;
    desktop_->pump();
  }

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
  // Forgets the OS calls and events so far.
  void settle() {
    (void)take_os_calls();
    (void)take_emitted();
  }

  // The printed lines (as the driver shows them) since the last take; see collect_lines.
  std::vector<std::string> take_lines() {
    std::lock_guard lock(lines_mutex_);
    auto taken = std::move(lines_);
    lines_.clear();
    return taken;
  }

 private:
  explicit TestApp(StartOptions options) { start(std::move(options)); }

  void expect_lock_free() {
    auto& lock = desktop_->state<persist::PersistLock>().mutex;
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
  }

  void collect_lines() {
    desktop_->set_output([this](const std::string& line) {
      check_shell_locks_free(line);
      std::lock_guard lock(lines_mutex_);
      lines_.push_back(line);
    });
  }
  void check_shell_locks_free(const std::string& line) {
    bool popover = false, picker = false, pending = false;
    std::thread probe([&] {
      popover = desktop_->state<shell::popover::PopoverState>().try_lock().has_value();
      picker = desktop_->state<shell::picker::PickerState>().try_lock().has_value();
      pending = desktop_->state<shell::pending::PendingRolls>().try_lock().has_value();
    });
    probe.join();
    EXPECT_TRUE(popover && picker && pending) << "a state lock is held across " << line;
  }

  std::unique_ptr<FakeDesktop> desktop_;
  std::size_t calls_seen_ = 0;
  std::size_t emitted_seen_ = 0;
  std::mutex lines_mutex_;  // guards lines_: the sink can be called from worker threads
  std::vector<std::string> lines_;
};

}  // namespace quillmar::testing
