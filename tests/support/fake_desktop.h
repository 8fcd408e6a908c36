// An in-process desktop for tests and the headless driver: a manual main-thread queue, a clock
// the test moves, and every window, tray, shortcut, clipboard and link operation recorded. Each
// service of the seam is a fake of its own (fake_*.h); this composes them into the App and Shell.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "call_log.h"
#include "desktop/app.h"
#include "desktop/shell.h"
#include "desktop/thread_pool_runtime.h"
#include "fake_clipboard.h"
#include "fake_clock.h"
#include "fake_global_shortcuts.h"
#include "fake_http.h"
#include "fake_keychain.h"
#include "fake_monitors.h"
#include "fake_opener.h"
#include "fake_tray.h"
#include "fake_update_installer.h"
#include "fake_window.h"

namespace quillmar::testing {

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
  void set_page_service_handler(desktop::PageServiceHandler handler) override;
  void set_setup_hook(desktop::SetupHook hook) override;
  Status build(desktop::AppContext context) override;
  // Starts (ready, window, hook), then hands over to the loop body (see set_loop).
  int run(desktop::RunEventHandler on_event) override;

  // App.
  Status emit(std::string_view window_label, std::string_view event,
              std::string payload_json) override;
  Status post_to_main(std::function<void()> fn) override;
  void post_after(std::chrono::milliseconds delay, std::function<void()> fn) override;
  Status request_exit(int code) override;
  // Printed as {"app":"restart"} once the exit run event has been delivered, in place of
  // {"exited":0}.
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
  void set_output(OutputSink sink) { log_.set_output(std::move(sink)); }
  // Ready event, the hidden popover, the start-up hook; what `run` does before its loop.
  void start();
  // Sends a command as the page would and waits (pumping the main queue) for its answer.
  desktop::Reply invoke(const std::string& name, const std::string& args_json = "{}");
  desktop::Reply invoke_raw(const std::string& name, std::string body, desktop::Headers headers);
  // Calls one of the shell's own services as the page would (main thread).
  desktop::Reply call_page_service(const std::string& name, const std::string& args_json = "{}");
  // The events the page listens to, as its service calls left them.
  const desktop::ListenedEvents& listened_events() const { return listened_; }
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
  std::vector<std::string> calls() const { return log_.calls(); }
  // What the fakes record into and print through; a window made in a test can share it.
  CallLog& call_log() { return log_; }
  std::vector<std::string> emitted() const;  // "event payload"

  FakeClock& fake_clock() { return clock_; }
  FakeMonitors& fake_monitors() { return monitors_; }
  FakeTray& fake_tray() { return tray_; }
  FakeGlobalShortcuts& fake_shortcuts() { return shortcuts_; }
  FakeClipboard& fake_clipboard() { return clipboard_; }
  FakeOpener& fake_opener() { return opener_; }
  FakeKeychain& fake_keychain() { return keychain_; }
  FakeHttpClient& fake_http() { return http_; }
  FakeUpdateInstaller& fake_updater() { return updater_; }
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
  CallLog log_;
  FakeClock clock_;
  FakeMonitors monitors_;
  FakeTray tray_;
  FakeGlobalShortcuts shortcuts_{log_};
  FakeClipboard clipboard_;
  FakeOpener opener_;
  FakeKeychain keychain_;
  FakeHttpClient http_{log_};
  FakeUpdateInstaller updater_;
  std::unique_ptr<FakeWindow> popover_;

  desktop::SecondInstanceHandler second_instance_;
  desktop::WindowEventHandler window_events_;
  desktop::CommandHandler commands_;
  desktop::PageServiceHandler page_services_;
  desktop::ShellServices services_added_;
  desktop::ListenedEvents listened_;  // main thread
  desktop::SetupHook setup_hook_;
  desktop::RunEventHandler run_events_;
  std::function<int(FakeDesktop&)> loop_;

  // guards main_queue_, timers_, emitted_ and the exit fields below
  mutable std::mutex desktop_mutex_;
  std::condition_variable main_queue_ready_;
  std::deque<std::function<void()>> main_queue_;
  std::vector<Timer> timers_;
  std::uint64_t timer_order_ = 0;
  std::vector<std::string> emitted_;
  std::optional<int> exit_code_;
  bool exit_delivered_ = false;
  bool exit_refused_ = false;
  bool restart_requested_ = false;
  bool ended_at_once_ = false;

  // Last member: its workers finish before the rest goes away.
  desktop::ThreadPoolRuntime tasks_;
};

}  // namespace quillmar::testing
