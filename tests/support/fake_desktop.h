// An in-process desktop for tests and the headless driver: a manual main-thread queue, a clock
// the test moves, and every window, tray, shortcut, clipboard and link operation recorded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/app.h"
#include "desktop/shell.h"
#include "desktop/thread_pool_runtime.h"

namespace quillmar::testing {

class FakeDesktop;

class FakeClock final : public desktop::Clock {
 public:
  desktop::Instant monotonic_now() override;
  std::int64_t wall_unix_seconds() override;
  void advance(std::chrono::milliseconds by);
  void set_wall(std::int64_t unix_seconds);

 private:
  std::mutex clock_mutex_;  // guards now_ and wall_
  // Starts well after boot so that "earlier than a stored instant" can be tested.
  desktop::Instant now_ = std::chrono::hours(1);
  std::int64_t wall_ = 1'800'000'000;
};

class FakeWindow final : public desktop::Window {
 public:
  explicit FakeWindow(FakeDesktop& desktop, std::string label) : desktop_(desktop), label_(std::move(label)) {}
  std::string label() const override { return label_; }
  Status show() override;
  Status hide() override;
  Result<bool> is_visible() override;
  Result<bool> is_focused() override;
  Status set_focus() override;
  Status set_position(double x, double y) override;
  Status set_size(double width, double height) override;
  Status set_logical_size(double width, double height) override;
  Status set_logical_position(double x, double y) override;
  Result<desktop::PhysicalSize> inner_size() override;
  Result<double> scale_factor() override;
  Status hide_application() override;

  // Test controls.
  void set_focused(bool focused);
  void set_scale(double scale);
  double x() const;
  double y() const;
  // Makes one operation ("show", "hide", "is_visible", "is_focused", "set_focus",
  // "set_position", "set_size", "hide_application") fail with `text` until cleared.
  void fail(const std::string& operation, std::string text = "the window refused");
  void clear_failures();

 private:
  void record(std::string call, std::string line);
  std::optional<std::string> failure(const std::string& operation) const;
  FakeDesktop& desktop_;
  std::string label_;
  mutable std::mutex window_mutex_;  // guards the fields below
  bool visible_ = false;
  bool focused_ = false;
  double x_ = 0, y_ = 0, width_ = 414, height_ = 480, scale_ = 1.0;
  std::map<std::string, std::string> failures_;
};

class FakeMonitors final : public desktop::Monitors {
 public:
  FakeMonitors();
  Result<std::vector<desktop::Monitor>> all() override;
  Result<std::optional<desktop::Monitor>> primary() override;
  Result<std::optional<desktop::Monitor>> at_point(desktop::PhysicalPoint p) override;
  Result<desktop::PhysicalPoint> cursor_position() override;
  void set(std::vector<desktop::Monitor> monitors);
  void set_cursor(desktop::PhysicalPoint p);
  // Makes one query ("all", "primary", "at_point") fail until cleared.
  void fail(const std::string& query);
  void clear_failures();

 private:
  std::mutex monitors_mutex_;  // guards monitors_, cursor_ and failing_
  std::vector<desktop::Monitor> monitors_;
  desktop::PhysicalPoint cursor_;
  std::set<std::string> failing_;
};

class FakeTray final : public desktop::Tray {
 public:
  Status build(desktop::TraySpec spec) override;
  Result<std::optional<desktop::TrayIconRect>> icon_rect(const std::string& id) override;
  // The platform refuses the icon (set before start-up).
  bool build_fails = false;
  // What the platform reports as the icon's rectangle; none: it knows no rectangle.
  void set_rect(std::optional<desktop::TrayIconRect> rect);
  void set_rect_fails(bool fails);
  std::optional<desktop::TrayIconRect> rect();
  // Written by build (main thread, under the lock); tests read it on the main thread.
  std::optional<desktop::TraySpec> spec;

 private:
  std::mutex tray_mutex_;  // guards writes of spec, and rect_ and rect_fails_
  std::optional<desktop::TrayIconRect> rect_;
  bool rect_fails_ = false;
};

// The system's side of global shortcuts: a key another program holds is refused, any other is
// grabbed (again, too: the system does not count), and a grabbed key's press or release goes
// to the one key handler. Every call prints {"os":"register"|"unregister","accelerator":TEXT}
// and is recorded as "os.register TEXT" / "os.unregister TEXT".
class FakeGlobalShortcuts final : public desktop::GlobalShortcuts {
 public:
  explicit FakeGlobalShortcuts(FakeDesktop& desktop) : desktop_(desktop) {}
  void set_key_handler(desktop::ShortcutKeyHandler handler) override;
  Status register_shortcut(const desktop::Accelerator& accelerator) override;
  Status unregister_shortcut(const desktop::Accelerator& accelerator) override;
  // Another program holds the key from now on: registering it is refused.
  void hold_elsewhere(const std::string& accelerator);
  // The key's press or release to the key handler, as its grab reports it; false when the key
  // is not grabbed.
  bool fire(const std::string& accelerator, desktop::ShortcutEvent event);
  bool is_registered(const std::string& accelerator);
  // The texts registered now, sorted.
  std::vector<std::string> registered_texts();

 private:
  void record(const std::string& kind, const std::string& accelerator);
  FakeDesktop& desktop_;
  std::mutex shortcuts_mutex_;  // guards the fields below
  desktop::ShortcutKeyHandler key_handler_;
  std::set<desktop::Accelerator> held_elsewhere_;
  std::set<desktop::Accelerator> grabbed_;  // by key identity, with the text it was grabbed as
};

class FakeClipboard final : public desktop::Clipboard {
 public:
  Status write_text(const std::string& text) override;
  std::optional<std::string> text;
};

class FakeOpener final : public desktop::Opener {
 public:
  Status open_url(const std::string& url) override;
  std::vector<std::string> opened;
};

class FakeKeychain final : public desktop::Keychain {
 public:
  Result<std::optional<std::string>> get(const std::string& service, const std::string& account) override;
  Status set(const std::string& service, const std::string& account, const std::string& secret) override;
  Status remove(const std::string& service, const std::string& account) override;
  bool fail = false;

 private:
  std::mutex keychain_mutex_;  // guards items_
  std::map<std::pair<std::string, std::string>, std::string> items_;
};

// Answers requests from a script; with no script left, a transport error.
class FakeHttpClient final : public desktop::HttpClient {
 public:
  Result<desktop::HttpResponse> send(const desktop::HttpRequest& request) override;
  void push(Result<desktop::HttpResponse> response);
  std::vector<desktop::HttpRequest> sent();

 private:
  std::mutex http_mutex_;  // guards script_ and sent_
  std::deque<Result<desktop::HttpResponse>> script_;
  std::vector<desktop::HttpRequest> sent_;
};

class FakeUpdateInstaller final : public desktop::UpdateInstaller {
 public:
  Result<std::optional<desktop::AvailableUpdate>> check(const std::string& endpoint) override;
  Status install(const desktop::AvailableUpdate& update) override;
};

// Where the desktop's observable output goes: one JSON line each.
using OutputSink = std::function<void(const std::string& line)>;

class FakeDesktop final : public desktop::Shell, public desktop::App {
 public:
  explicit FakeDesktop(std::vector<std::string> launch_arguments = {});
  ~FakeDesktop() override;

  // Shell.
  desktop::App& app() override { return *this; }
  void add_single_instance(desktop::SecondInstanceHandler handler) override;
  void add_global_shortcuts() override;
  void add_clipboard() override;
  void add_opener() override;
  void add_updater(std::string pubkey) override;
  void set_window_event_handler(desktop::WindowEventHandler handler) override;
  void set_command_handler(desktop::CommandHandler handler) override;
  void set_setup_hook(desktop::SetupHook hook) override;
  Status build(desktop::AppContext context) override;
  // Starts (ready, window, hook), then hands over to the loop body (see set_loop).
  int run(desktop::RunEventHandler on_event) override;

  // App.
  Status emit(std::string_view window_label, std::string_view event, std::string payload_json) override;
  Status post_to_main(std::function<void()> fn) override;
  void post_after(std::chrono::milliseconds delay, std::function<void()> fn) override;
  Status request_exit(int code) override;
  Status request_restart() override;
  // Recorded as "exit_now CODE" (and " relaunch"), printed as {"exitedAtOnce":CODE}; the
  // process would be gone, so no exit run event follows.
  void exit_now(int code, desktop::AfterExit after) override;
  Result<desktop::Window*> window(std::string_view label) override;
  Status set_accessory_policy() override;
  void print_line(std::string_view line) override;
  std::vector<std::string> launch_arguments() override { return launch_arguments_; }
  const desktop::AppContext& context() override { return context_; }
  desktop::Monitors& monitors() override { return monitors_; }
  desktop::Tray& tray() override { return tray_; }
  desktop::GlobalShortcuts& global_shortcuts() override { return shortcuts_; }
  desktop::Clipboard& clipboard() override { return clipboard_; }
  desktop::Opener& opener() override { return opener_; }
  desktop::TaskRuntime& tasks() override { return tasks_; }
  desktop::Clock& clock() override { return clock_; }
  desktop::Keychain& keychain() override { return keychain_; }
  desktop::HttpClient& http() override { return http_; }
  desktop::UpdateInstaller& update_installer() override { return updater_; }

  // Controls for tests and the driver.
  void set_loop(std::function<int(FakeDesktop&)> loop) { loop_ = std::move(loop); }
  void set_output(OutputSink sink);
  // Ready event, the hidden popover, the start-up hook; what `run` does before its loop.
  void start();
  // Sends a command as the page would and waits (pumping the main queue) for its answer.
  desktop::Reply invoke(const std::string& name, const std::string& args_json = "{}");
  desktop::Reply invoke_raw(const std::string& name, std::string body, desktop::Headers headers);
  // Runs every closure posted to the main thread, including those posted while running.
  void pump();
  void advance(std::chrono::milliseconds by);
  void second_launch(std::vector<std::string> args);
  void open_urls(std::vector<std::string> urls);
  void window_event(desktop::WindowEventKind kind);
  // Hands a pointer event or a menu click to the handlers the app built the tray with; false
  // when no tray icon was built.
  bool tray_event(const desktop::TrayIconEvent& event);
  bool tray_menu(const std::string& item_id);
  std::optional<int> exit_code() const;
  // Delivers the exit run event once, after an exit was requested.
  void finish_exit();
  // While refused, exit and restart requests fail, as they do once the loop has stopped.
  void refuse_exit_requests(bool refuse);
  // exit_now ended the process: nothing after it would have happened, not even a reply.
  bool ended_at_once() const;

  // Everything the app asked of the desktop, in order ("add_single_instance", "window.show", ...).
  std::vector<std::string> calls() const;
  void record(std::string call);
  // Hands one JSON line to the output sink (the driver prints it).
  void output_line(const std::string& line);
  std::vector<std::string> emitted() const;  // "event payload"

  FakeClock& fake_clock() { return clock_; }
  FakeMonitors& fake_monitors() { return monitors_; }
  FakeTray& fake_tray() { return tray_; }
  FakeGlobalShortcuts& fake_shortcuts() { return shortcuts_; }
  FakeClipboard& fake_clipboard() { return clipboard_; }
  FakeOpener& fake_opener() { return opener_; }
  FakeKeychain& fake_keychain() { return keychain_; }
  FakeHttpClient& fake_http() { return http_; }
  FakeWindow* popover() { return popover_.get(); }

 private:
  struct Timer {
    desktop::Instant due;
    std::uint64_t order;
    std::function<void()> fn;
  };
  desktop::Reply send_request(const std::string& name, desktop::CommandBody body,
                              desktop::Headers headers);

  std::vector<std::string> launch_arguments_;
  desktop::AppContext context_;
  FakeClock clock_;
  FakeMonitors monitors_;
  FakeTray tray_;
  FakeGlobalShortcuts shortcuts_{*this};
  FakeClipboard clipboard_;
  FakeOpener opener_;
  FakeKeychain keychain_;
  FakeHttpClient http_;
  FakeUpdateInstaller updater_;
  std::unique_ptr<FakeWindow> popover_;

  desktop::SecondInstanceHandler second_instance_;
  desktop::WindowEventHandler window_events_;
  desktop::CommandHandler commands_;
  desktop::SetupHook setup_hook_;
  desktop::RunEventHandler run_events_;
  std::function<int(FakeDesktop&)> loop_;

  // guards main_queue_, timers_, calls_, emitted_, sink_ and the exit fields below
  mutable std::mutex desktop_mutex_;
  std::condition_variable main_queue_ready_;
  std::deque<std::function<void()>> main_queue_;
  std::vector<Timer> timers_;
  std::uint64_t timer_order_ = 0;
  std::vector<std::string> calls_;
  std::vector<std::string> emitted_;
  std::optional<int> exit_code_;
  bool exit_delivered_ = false;
  bool exit_refused_ = false;
  bool ended_at_once_ = false;
  OutputSink sink_;

  // Last member: its workers finish before the rest goes away.
  desktop::ThreadPoolRuntime tasks_;
};

}  // namespace quillmar::testing
