#include "desktop/qt/qt_desktop.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QTimer>
#include <QUrl>
#include <QWebChannel>
#include <QWebEngineProfile>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/fatal.h"
#include "desktop/qt/bench_floor.h"
#include "desktop/qt/command_channel.h"
#include "desktop/qt/popover_window.h"
#include "desktop/qt/single_instance.h"
#include "desktop/qt/web_profile.h"

namespace quillmar::desktop::qt {

namespace {

constexpr const char* window_missing_text = "window not found";

// Links the system hands to the running application (where the platform does so).
class OpenedUrlsFilter final : public QObject {
 public:
  explicit OpenedUrlsFilter(std::function<void(std::string)> deliver, QObject* parent)
      : QObject(parent), deliver_(std::move(deliver)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FileOpen) {
      auto* open = static_cast<QFileOpenEvent*>(event);
      deliver_(open->url().toString(QUrl::FullyEncoded).toStdString());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(std::string)> deliver_;
};

}  // namespace

LaunchArgv::LaunchArgv(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) all.push_back(QString::fromUtf8(argv[i]).toStdString());
  program = argc > 0 ? argv[0] : "quillmar";
  qt_argv = {program.data(), nullptr};
}

QtDesktop::QtDesktop(int argc, char** argv, QtDesktopOptions options)
    : argv_(argc, argv),
      qapp_(std::make_unique<QApplication>(argv_.qt_argc, argv_.qt_argv.data())),
      main_(qapp_.get()),
      monitors_(main_),
      tray_(main_),
      clipboard_(main_) {
  // A tray program: closing or hiding its only window does not end it.
  QApplication::setQuitOnLastWindowClosed(false);
  started_from_ = running_executable();
  if (started_from_.empty()) started_from_ = QCoreApplication::applicationFilePath().toStdString();
  relaunch_program_ = std::move(options.relaunch_program);
  if (!relaunch_program_) {
    // From the installed layout, through `current`: the version an update just put there.
    relaunch_program_ = [this] { return update::program_to_relaunch(started_from_).string(); };
  }
  updater_given_ = options.update_installer != nullptr;
  updater_ = options.update_installer ? std::move(options.update_installer)
                                      : std::make_unique<UnavailableUpdateInstaller>();
  qapp_->installEventFilter(new OpenedUrlsFilter(
      [this](std::string url) {
        if (run_events_) run_events_(*this, {RunEvent::Kind::OpenedUrls, {std::move(url)}});
      },
      qapp_.get()));
}

QtDesktop::~QtDesktop() {
  main_.stop();
  shut_down();
}

void QtDesktop::add_single_instance(SecondInstanceHandler handler) {
  second_instance_ = std::move(handler);
}
void QtDesktop::add_global_shortcuts() {}
void QtDesktop::add_clipboard() { clipboard_added_ = true; }
void QtDesktop::add_opener() { opener_added_ = true; }
void QtDesktop::add_updater(std::string /*pubkey*/) {}
void QtDesktop::set_window_event_handler(WindowEventHandler handler) {
  window_events_ = std::move(handler);
}
void QtDesktop::set_command_handler(CommandHandler handler) { commands_ = std::move(handler); }
void QtDesktop::set_page_service_handler(PageServiceHandler handler) {
  page_services_ = std::move(handler);
}
void QtDesktop::set_setup_hook(SetupHook hook) { setup_hook_ = std::move(hook); }

Status QtDesktop::build(AppContext context) {
  context_ = std::move(context);
  if (!updater_given_) {
    updater_ = std::make_unique<update::LinuxUpdateInstaller>(
        http_, context_.version, update::installed_layout_of(started_from_));
  }
  if (second_instance_) {
    // A later launch is heard on the main thread and handed to a worker, as the handler expects.
    auto claimed = SingleInstance::claim(
        context_.identifier, argv_.all, [this](std::vector<std::string> args, std::string cwd) {
          tasks_.spawn([this, args = std::move(args), cwd = std::move(cwd)]() mutable {
            second_instance_(*this, std::move(args), std::move(cwd));
          });
        });
    if (!claimed) return error(claimed.error());
    single_instance_ = std::move(*claimed);
  }
  return {};
}

int QtDesktop::run(RunEventHandler on_event) {
  run_events_ = std::move(on_event);
  QTimer::singleShot(0, qapp_.get(), [this] { start(); });
  int code = qapp_->exec();
  main_.stop();
  if (run_events_) run_events_(*this, {RunEvent::Kind::Exit, {}});
  shut_down();
  // Only now: the next program must find no instance to hand itself to.
  if (restart_requested_.load()) relaunch();
  return code;
}

void QtDesktop::start() {
  create_popover();
  if (setup_hook_) {
    auto hook = std::move(setup_hook_);
    setup_hook_ = nullptr;
    if (auto ok = hook(*this); !ok) fatal("Failed to setup app: " + ok.error());
  }
  if (run_events_) run_events_(*this, {RunEvent::Kind::Ready, {}});
}

void QtDesktop::create_popover() {
  bool floor = bench_floor_mode();
  profile_ = make_popover_profile(context_, floor, nullptr);
  popover_ = std::make_unique<PopoverWindow>(context_.window, profile_, [this](const QUrl& url) {
    if (channel_) channel_->open_link(url.toString(QUrl::FullyEncoded).toStdString());
  });

  std::string label = context_.window.label.empty() ? "popover" : context_.window.label;
  context_.window.label = label;

  PopoverPage& page = popover_->page();
  channel_ = new CommandChannel(
      {this, &main_, label, commands_, page_services_, {clipboard_added_, opener_added_}}, page,
      &page);
  auto* web_channel = new QWebChannel(&page);
  web_channel->registerObject(QStringLiteral("core"), channel_);
  page.setWebChannel(web_channel);

  window_ = std::make_unique<QtWindow>(label, popover_.get(), main_);
  popover_->set_focus_handler([this](bool focused) {
    if (!window_events_) return;
    window_events_(*this, *window_,
                   {focused ? WindowEventKind::Focused : WindowEventKind::Unfocused});
  });
  published_window_.store(window_.get());

  QString document = floor ? QString::fromUtf8(bench_floor_page_path.data(),
                                               static_cast<qsizetype>(bench_floor_page_path.size()))
                           : "/" + QString::fromStdString(context_.window.page);
  popover_->load(QUrl(QStringLiteral("app://main") + document));
  if (context_.window.visible) (void)window_->show();
}

Status QtDesktop::emit(std::string_view window_label, std::string_view event,
                       std::string payload_json) {
  if (window_label != context_.window.label || !published_window_.load()) {
    return error(window_missing_text);
  }
  auto deliver = [this, name = std::string(event), payload = std::move(payload_json)] {
    if (channel_) channel_->deliver_event(name, payload);
  };
  // On the main thread at once, so an event keeps its place among the replies.
  if (main_.is_current()) {
    deliver();
    return {};
  }
  if (!main_.post(std::move(deliver))) return error(loop_stopped_text);
  return {};
}

Status QtDesktop::post_to_main(std::function<void()> fn) {
  if (!main_.post(std::move(fn))) return error(loop_stopped_text);
  return {};
}

void QtDesktop::post_after(std::chrono::milliseconds delay, std::function<void()> fn) {
  Instant due = clock_.monotonic_now() + delay;
  auto shared = std::make_shared<std::function<void()>>(std::move(fn));
  (void)main_.post([this, due, shared] { arm_timer(due, shared); });
}

// Qt's timers may fire a little early; the rule is the monotonic clock, so re-arm until due.
void QtDesktop::arm_timer(Instant due, std::shared_ptr<std::function<void()>> fn) {
  Instant now = clock_.monotonic_now();
  if (now >= due) {
    (*fn)();
    return;
  }
  auto remaining = std::chrono::ceil<std::chrono::milliseconds>(due - now);
  QTimer::singleShot(static_cast<int>(remaining.count()), Qt::PreciseTimer, qapp_.get(),
                     [this, due, fn] { arm_timer(due, fn); });
}

Status QtDesktop::request_exit(int code) {
  if (!exit_requested_.exchange(true)) exit_code_.store(code);
  int first = exit_code_.load();
  if (!main_.post([first] { QCoreApplication::exit(first); })) return error(loop_stopped_text);
  return {};
}

Status QtDesktop::request_restart() {
  restart_requested_.store(true);
  return request_exit(0);
}

void QtDesktop::exit_now(int code, AfterExit after) {
  // The clean-up takes the tray icon, the instance socket and the web view down: main thread.
  if (!main_.is_current()) fatal("an immediate exit was asked for off the main thread");
  main_.stop();
  shut_down();
  if (after == AfterExit::Relaunch) relaunch();
  std::fflush(stdout);
  std::fflush(stderr);
  // Without static destructors: the web engine is still up and other threads still run.
  std::_Exit(code);
}

Result<Window*> QtDesktop::window(std::string_view label) {
  QtWindow* published = published_window_.load();
  if (!published || label != context_.window.label) return error(window_missing_text);
  return static_cast<Window*>(published);
}

Status QtDesktop::set_accessory_policy() {
  // The popover is a tool window, which keeps it out of task bars; there is no dock here.
  return {};
}

void QtDesktop::print_line(std::string_view line) {
  std::lock_guard lock(stdout_mutex_);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::vector<std::string> QtDesktop::launch_arguments() {
  if (argv_.all.empty()) return {};
  return {argv_.all.begin() + 1, argv_.all.end()};
}

// Everything a next instance would meet goes first: the tray icon, the key grabs and the
// instance socket.
void QtDesktop::shut_down() {
  tray_.remove();
  shortcuts_.release_all();
  if (single_instance_) single_instance_->close();
  single_instance_.reset();
  channel_ = nullptr;
  popover_.reset();  // the view, its page and the page's channel
  delete profile_;
  profile_ = nullptr;
}

void QtDesktop::relaunch() {
  std::string program = relaunch_program_ ? relaunch_program_() : started_from_;
  auto started = start_detached(program);
  // The version that was running is better than no program at all.
  if (!started && program != started_from_) started = start_detached(started_from_);
  if (!started) {
    std::fprintf(stderr, "quillmar: the restart failed: %s\n", started.error().c_str());
    std::fflush(stderr);
  }
}

}  // namespace quillmar::desktop::qt
