// The real desktop: the Qt application, its event loop and every service of the seam.
//
// The QApplication sees only the program path, never the launch's own arguments (links and
// roll requests), so no argument can change how Qt or the web engine runs.
#pragma once

#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/app.h"
#include "desktop/qt/main_thread.h"
#include "desktop/qt/qt_clipboard.h"
#include "desktop/qt/qt_monitors.h"
#include "desktop/qt/qt_tray.h"
#include "desktop/qt/relaunch.h"
#include "desktop/qt/secret_service_keychain.h"
#include "desktop/qt/unavailable_services.h"
#include "desktop/qt/x11/x11_global_shortcuts.h"
#include "desktop/qt/xdg_opener.h"
#include "desktop/shell.h"
#include "desktop/system_clock.h"
#include "desktop/thread_pool_runtime.h"
#include "net/curl_http_client.h"
#include "update/linux_update_installer.h"

class QApplication;
class QWebEngineProfile;

namespace quillmar::desktop::qt {

class CommandChannel;
class PopoverWindow;
class QtWindow;
class SingleInstance;

// Copies of the launch's arguments, made before Qt sees any of them.
struct LaunchArgv {
  LaunchArgv(int argc, char** argv);
  std::vector<std::string> all;  // program path first, invalid UTF-8 replaced by U+FFFD
  // What the QApplication gets: the program path alone.
  int qt_argc = 1;
  std::vector<char*> qt_argv;
  std::string program;
};

// What the program's entry chooses for the desktop; each left empty keeps its default.
struct QtDesktopOptions {
  // The program a restart starts; by default the one behind the installed layout's `current`
  // when this process runs from that layout, else the executable it was started from.
  RelaunchProgram relaunch_program;
  // By default the Linux installer, over the installed layout this process runs from.
  std::unique_ptr<UpdateInstaller> update_installer;
};

class QtDesktop final : public Shell, public App {
 public:
  QtDesktop(int argc, char** argv, QtDesktopOptions options = {});
  ~QtDesktop() override;

  // Shell.
  App& app() override { return *this; }
  void add_single_instance(SecondInstanceHandler handler) override;
  void add_global_shortcuts() override;
  void add_clipboard() override;
  void add_opener() override;
  void add_updater(std::string pubkey) override;
  void set_window_event_handler(WindowEventHandler handler) override;
  void set_command_handler(CommandHandler handler) override;
  void set_page_service_handler(PageServiceHandler handler) override;
  void set_setup_hook(SetupHook hook) override;
  Status build(AppContext context) override;
  int run(RunEventHandler on_event) override;

  // App.
  Status emit(std::string_view window_label, std::string_view event,
              std::string payload_json) override;
  Status post_to_main(std::function<void()> fn) override;
  void post_after(std::chrono::milliseconds delay, std::function<void()> fn) override;
  Status request_exit(int code) override;
  Status request_restart() override;
  [[noreturn]] void exit_now(int code, AfterExit after) override;
  Result<Window*> window(std::string_view label) override;
  Status set_accessory_policy() override;
  void print_line(std::string_view line) override;
  std::vector<std::string> launch_arguments() override;
  const AppContext& context() override { return context_; }
  Monitors& monitors() override { return monitors_; }
  Tray& tray() override { return tray_; }
  GlobalShortcuts& global_shortcuts() override { return shortcuts_; }
  Clipboard& clipboard() override { return clipboard_; }
  Opener& opener() override { return opener_; }
  TaskRuntime& tasks() override { return tasks_; }
  Clock& clock() override { return clock_; }
  Keychain& keychain() override { return keychain_; }
  HttpClient& http() override { return http_; }
  UpdateInstaller& update_installer() override { return *updater_; }

 private:
  void start();
  void create_popover();
  void arm_timer(Instant due, std::shared_ptr<std::function<void()>> fn);
  void shut_down();
  void relaunch();

  LaunchArgv argv_;
  std::unique_ptr<QApplication> qapp_;  // goes last
  std::string started_from_;            // the executable at start; a restart falls back to it
  RelaunchProgram relaunch_program_;
  MainThread main_;
  SystemClock clock_;
  AppContext context_;

  SecondInstanceHandler second_instance_;
  WindowEventHandler window_events_;
  CommandHandler commands_;
  PageServiceHandler page_services_;
  SetupHook setup_hook_;
  RunEventHandler run_events_;
  bool clipboard_added_ = false;
  bool opener_added_ = false;

  QtMonitors monitors_;
  QtTray tray_;
  X11GlobalShortcuts shortcuts_{main_};
  QtClipboard clipboard_;
  XdgOpener opener_;
  SecretServiceKeychain keychain_;
  // The test variables are read here, once.
  net::CurlHttpClient http_{net::test_routing_from_environment()};
  // The options' installer, else an unavailable one until build() knows the running version
  // and makes the Linux one.
  std::unique_ptr<UpdateInstaller> updater_;
  bool updater_given_ = false;

  std::unique_ptr<SingleInstance> single_instance_;
  QWebEngineProfile* profile_ = nullptr;    // main thread; deleted after the window
  std::unique_ptr<PopoverWindow> popover_;  // main thread
  CommandChannel* channel_ = nullptr;       // main thread; owned by the page
  std::unique_ptr<QtWindow> window_;        // kept until the end: other threads hold it
  std::atomic<QtWindow*> published_window_{nullptr};

  std::mutex stdout_mutex_;  // guards writes to standard output
  std::atomic<bool> exit_requested_{false};
  std::atomic<int> exit_code_{0};
  std::atomic<bool> restart_requested_{false};

  // Last member: its workers finish before the rest goes away.
  ThreadPoolRuntime tasks_;
};

}  // namespace quillmar::desktop::qt
