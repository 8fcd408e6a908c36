#include "fake_desktop.h"

#include <algorithm>
#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/fatal.h"
#include "desktop/accelerator.h"

namespace quillmar::testing {

using desktop::Reply;

// ---- clock

desktop::Instant FakeClock::monotonic_now() {
  std::lock_guard lock(clock_mutex_);
  return now_;
}
std::int64_t FakeClock::wall_unix_seconds() {
  std::lock_guard lock(clock_mutex_);
  return wall_;
}
void FakeClock::advance(std::chrono::milliseconds by) {
  std::lock_guard lock(clock_mutex_);
  now_ += by;
}
void FakeClock::set_wall(std::int64_t unix_seconds) {
  std::lock_guard lock(clock_mutex_);
  wall_ = unix_seconds;
}

// ---- window

void FakeWindow::record(std::string call, std::string line) {
  desktop_.record("window." + std::move(call));
  desktop_.output_line(line);
}

std::optional<std::string> FakeWindow::failure(const std::string& operation) const {
  std::lock_guard lock(window_mutex_);
  auto it = failures_.find(operation);
  if (it == failures_.end()) return std::nullopt;
  return it->second;
}
void FakeWindow::fail(const std::string& operation, std::string text) {
  std::lock_guard lock(window_mutex_);
  failures_[operation] = std::move(text);
}
void FakeWindow::clear_failures() {
  std::lock_guard lock(window_mutex_);
  failures_.clear();
}

Status FakeWindow::show() {
  if (auto text = failure("show")) return error(*text);
  { std::lock_guard lock(window_mutex_); visible_ = true; }
  record("show", R"({"window":"show"})");
  return {};
}
Status FakeWindow::hide() {
  if (auto text = failure("hide")) return error(*text);
  {
    std::lock_guard lock(window_mutex_);
    visible_ = false;
    focused_ = false;
  }
  record("hide", R"({"window":"hide"})");
  return {};
}
Result<bool> FakeWindow::is_visible() {
  if (auto text = failure("is_visible")) return error(*text);
  std::lock_guard lock(window_mutex_);
  return visible_;
}
Result<bool> FakeWindow::is_focused() {
  if (auto text = failure("is_focused")) return error(*text);
  std::lock_guard lock(window_mutex_);
  return focused_;
}
Status FakeWindow::set_focus() {
  if (auto text = failure("set_focus")) return error(*text);
  { std::lock_guard lock(window_mutex_); focused_ = visible_; }
  record("set_focus", R"({"window":"focus"})");
  return {};
}
Status FakeWindow::set_position(double x, double y) {
  if (auto text = failure("set_position")) return error(*text);
  double scale;
  {
    std::lock_guard lock(window_mutex_);
    x_ = x;
    y_ = y;
    scale = scale_;
  }
  nlohmann::ordered_json line{{"window", "position"}, {"x", x / scale}, {"y", y / scale}};
  record("set_position " + nlohmann::json(x).dump() + " " + nlohmann::json(y).dump(), line.dump());
  return {};
}
Status FakeWindow::set_size(double width, double height) {
  if (auto text = failure("set_size")) return error(*text);
  double scale;
  {
    std::lock_guard lock(window_mutex_);
    width_ = width;
    height_ = height;
    scale = scale_;
  }
  nlohmann::ordered_json line{{"window", "size"}, {"width", width / scale}, {"height", height / scale}};
  record("set_size " + nlohmann::json(width).dump() + " " + nlohmann::json(height).dump(), line.dump());
  return {};
}
// The logical forms print the values as the app set them.
Status FakeWindow::set_logical_size(double width, double height) {
  if (auto text = failure("set_size")) return error(*text);
  {
    std::lock_guard lock(window_mutex_);
    width_ = width * scale_;
    height_ = height * scale_;
  }
  nlohmann::ordered_json line{{"window", "size"}, {"width", width}, {"height", height}};
  record("set_logical_size " + nlohmann::json(width).dump() + " " + nlohmann::json(height).dump(),
         line.dump());
  return {};
}
Status FakeWindow::set_logical_position(double x, double y) {
  if (auto text = failure("set_position")) return error(*text);
  {
    std::lock_guard lock(window_mutex_);
    x_ = x * scale_;
    y_ = y * scale_;
  }
  nlohmann::ordered_json line{{"window", "position"}, {"x", x}, {"y", y}};
  record("set_logical_position " + nlohmann::json(x).dump() + " " + nlohmann::json(y).dump(),
         line.dump());
  return {};
}
Result<desktop::PhysicalSize> FakeWindow::inner_size() {
  std::lock_guard lock(window_mutex_);
  return desktop::PhysicalSize{width_, height_};
}
Result<double> FakeWindow::scale_factor() {
  std::lock_guard lock(window_mutex_);
  return scale_;
}
Status FakeWindow::hide_application() {
  if (auto text = failure("hide_application")) return error(*text);
  record("hide_application", R"({"app":"hide"})");
  return {};
}
void FakeWindow::set_focused(bool focused) {
  std::lock_guard lock(window_mutex_);
  focused_ = focused;
}
void FakeWindow::set_scale(double scale) {
  std::lock_guard lock(window_mutex_);
  scale_ = scale;
}
double FakeWindow::x() const {
  std::lock_guard lock(window_mutex_);
  return x_;
}
double FakeWindow::y() const {
  std::lock_guard lock(window_mutex_);
  return y_;
}

// ---- monitors

FakeMonitors::FakeMonitors() {
  monitors_.push_back({"fake-0", {0, 0, 1920, 1080}, {0, 32, 1920, 1048}, 1.0, true});
}
Result<std::vector<desktop::Monitor>> FakeMonitors::all() {
  std::lock_guard lock(monitors_mutex_);
  if (failing_.count("all")) return error("the monitors cannot be listed");
  return monitors_;
}
Result<std::optional<desktop::Monitor>> FakeMonitors::primary() {
  std::lock_guard lock(monitors_mutex_);
  if (failing_.count("primary")) return error("the primary monitor cannot be read");
  for (const auto& m : monitors_) {
    if (m.primary) return std::optional<desktop::Monitor>(m);
  }
  return std::optional<desktop::Monitor>();
}
Result<std::optional<desktop::Monitor>> FakeMonitors::at_point(desktop::PhysicalPoint p) {
  std::lock_guard lock(monitors_mutex_);
  if (failing_.count("at_point")) return error("the monitor at the point cannot be read");
  for (const auto& m : monitors_) {
    const auto& b = m.bounds;
    if (p.x >= b.x && p.x < b.x + b.width && p.y >= b.y && p.y < b.y + b.height) {
      return std::optional<desktop::Monitor>(m);
    }
  }
  return std::optional<desktop::Monitor>();
}
Result<desktop::PhysicalPoint> FakeMonitors::cursor_position() {
  std::lock_guard lock(monitors_mutex_);
  return cursor_;
}
void FakeMonitors::set(std::vector<desktop::Monitor> monitors) {
  std::lock_guard lock(monitors_mutex_);
  monitors_ = std::move(monitors);
}
void FakeMonitors::set_cursor(desktop::PhysicalPoint p) {
  std::lock_guard lock(monitors_mutex_);
  cursor_ = p;
}
void FakeMonitors::fail(const std::string& query) {
  std::lock_guard lock(monitors_mutex_);
  failing_.insert(query);
}
void FakeMonitors::clear_failures() {
  std::lock_guard lock(monitors_mutex_);
  failing_.clear();
}

// ---- tray, shortcuts, clipboard, opener, keychain, http, updater

Status FakeTray::build(desktop::TraySpec built) {
  if (build_fails) return error("the tray refused the icon");
  std::lock_guard lock(tray_mutex_);
  spec = std::move(built);
  return {};
}
Result<std::optional<desktop::TrayIconRect>> FakeTray::icon_rect(const std::string& id) {
  std::lock_guard lock(tray_mutex_);
  if (!spec || spec->id != id) return error("tray icon not found");
  if (rect_fails_) return error("the tray icon's rectangle cannot be read");
  return rect_;
}
void FakeTray::set_rect(std::optional<desktop::TrayIconRect> rect) {
  std::lock_guard lock(tray_mutex_);
  rect_ = rect;
}
void FakeTray::set_rect_fails(bool fails) {
  std::lock_guard lock(tray_mutex_);
  rect_fails_ = fails;
}
std::optional<desktop::TrayIconRect> FakeTray::rect() {
  std::lock_guard lock(tray_mutex_);
  return rect_;
}

void FakeGlobalShortcuts::record(const std::string& kind, const std::string& accelerator) {
  desktop_.record("os." + kind + " " + accelerator);
  nlohmann::ordered_json line{{"os", kind}, {"accelerator", accelerator}};
  desktop_.output_line(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FakeGlobalShortcuts::set_key_handler(desktop::ShortcutKeyHandler handler) {
  std::lock_guard lock(shortcuts_mutex_);
  key_handler_ = std::move(handler);
}
Status FakeGlobalShortcuts::register_shortcut(const desktop::Accelerator& accelerator) {
  record("register", accelerator.text);
  std::lock_guard lock(shortcuts_mutex_);
  if (held_elsewhere_.count(accelerator)) return error("the shortcut is held by another program");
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

Status FakeClipboard::write_text(const std::string& written) {
  text = written;
  return {};
}

Status FakeOpener::open_url(const std::string& url) {
  opened.push_back(url);
  return {};
}

Result<std::optional<std::string>> FakeKeychain::get(const std::string& service,
                                                     const std::string& account) {
  std::lock_guard lock(keychain_mutex_);
  if (fail) return error("the keychain is locked");
  auto it = items_.find({service, account});
  if (it == items_.end()) return std::optional<std::string>();
  return std::optional<std::string>(it->second);
}
Status FakeKeychain::set(const std::string& service, const std::string& account,
                         const std::string& secret) {
  std::lock_guard lock(keychain_mutex_);
  if (fail) return error("the keychain is locked");
  items_[{service, account}] = secret;
  return {};
}
Status FakeKeychain::remove(const std::string& service, const std::string& account) {
  std::lock_guard lock(keychain_mutex_);
  if (fail) return error("the keychain is locked");
  items_.erase({service, account});
  return {};
}

Result<desktop::HttpResponse> FakeHttpClient::send(const desktop::HttpRequest& request) {
  std::lock_guard lock(http_mutex_);
  sent_.push_back(request);
  if (script_.empty()) return error("no route to host");
  auto next = std::move(script_.front());
  script_.pop_front();
  return next;
}
void FakeHttpClient::push(Result<desktop::HttpResponse> response) {
  std::lock_guard lock(http_mutex_);
  script_.push_back(std::move(response));
}
std::vector<desktop::HttpRequest> FakeHttpClient::sent() {
  std::lock_guard lock(http_mutex_);
  return sent_;
}

Result<std::optional<desktop::AvailableUpdate>> FakeUpdateInstaller::check(const std::string&) {
  return std::optional<desktop::AvailableUpdate>();
}
Status FakeUpdateInstaller::install(const desktop::AvailableUpdate&) {
  return error("no update to install");
}

// ---- the desktop

namespace {

class CollectingResponder final : public desktop::Responder {
 public:
  void answer(Reply reply) override { promise_.set_value(std::move(reply)); }
  std::future<Reply> future() { return promise_.get_future(); }

 private:
  std::promise<Reply> promise_;
};

constexpr auto async_reply_bound = std::chrono::seconds(5);

}  // namespace

FakeDesktop::FakeDesktop(std::vector<std::string> launch_arguments)
    : launch_arguments_(std::move(launch_arguments)) {}

FakeDesktop::~FakeDesktop() = default;

void FakeDesktop::record(std::string call) {
  std::lock_guard lock(desktop_mutex_);
  calls_.push_back(std::move(call));
}
std::vector<std::string> FakeDesktop::calls() const {
  std::lock_guard lock(desktop_mutex_);
  return calls_;
}
std::vector<std::string> FakeDesktop::emitted() const {
  std::lock_guard lock(desktop_mutex_);
  return emitted_;
}

void FakeDesktop::set_output(OutputSink sink) {
  std::lock_guard lock(desktop_mutex_);
  sink_ = std::move(sink);
}

void FakeDesktop::output_line(const std::string& line) {
  OutputSink sink;
  {
    std::lock_guard lock(desktop_mutex_);
    sink = sink_;
  }
  if (sink) sink(line);
}

void FakeDesktop::add_single_instance(desktop::SecondInstanceHandler handler) {
  second_instance_ = std::move(handler);
  record("add_single_instance");
}
void FakeDesktop::add_global_shortcuts() { record("add_global_shortcuts"); }
void FakeDesktop::add_clipboard() { record("add_clipboard"); }
void FakeDesktop::add_opener() { record("add_opener"); }
void FakeDesktop::add_updater(std::string pubkey) { record("add_updater " + pubkey); }
void FakeDesktop::set_window_event_handler(desktop::WindowEventHandler handler) {
  window_events_ = std::move(handler);
  record("set_window_event_handler");
}
void FakeDesktop::set_command_handler(desktop::CommandHandler handler) {
  commands_ = std::move(handler);
  record("set_command_handler");
}
void FakeDesktop::set_setup_hook(desktop::SetupHook hook) {
  setup_hook_ = std::move(hook);
  record("set_setup_hook");
}
Status FakeDesktop::build(desktop::AppContext context) {
  context_ = std::move(context);
  record("build");
  return {};
}

void FakeDesktop::start() {
  popover_ = std::make_unique<FakeWindow>(*this, context_.window.label.empty() ? "popover"
                                                                               : context_.window.label);
  record("create_window " + popover_->label());
  if (setup_hook_) {
    auto hook = std::move(setup_hook_);
    setup_hook_ = nullptr;
    if (auto ok = hook(*this); !ok) fatal("Failed to setup app: " + ok.error());
  }
  if (run_events_) run_events_(*this, {desktop::RunEvent::Kind::Ready, {}});
  pump();
}

int FakeDesktop::run(desktop::RunEventHandler on_event) {
  run_events_ = std::move(on_event);
  record("run");
  start();
  if (loop_) return loop_(*this);
  pump();
  return exit_code().value_or(0);
}

Status FakeDesktop::emit(std::string_view window_label, std::string_view event,
                         std::string payload_json) {
  if (window_label != "popover") return error("window not found");
  {
    std::lock_guard lock(desktop_mutex_);
    emitted_.push_back(std::string(event) + " " + payload_json);
  }
  output_line(R"({"event":)" + nlohmann::json(std::string(event)).dump() + R"(,"payload":)" +
         payload_json + "}");
  return {};
}

Status FakeDesktop::post_to_main(std::function<void()> fn) {
  {
    std::lock_guard lock(desktop_mutex_);
    main_queue_.push_back(std::move(fn));
  }
  main_queue_ready_.notify_all();
  return {};
}

void FakeDesktop::post_after(std::chrono::milliseconds delay, std::function<void()> fn) {
  auto due = clock_.monotonic_now() + delay;
  std::lock_guard lock(desktop_mutex_);
  timers_.push_back({due, timer_order_++, std::move(fn)});
}

Status FakeDesktop::request_exit(int code) {
  record("request_exit " + std::to_string(code));
  std::lock_guard lock(desktop_mutex_);
  if (exit_refused_) return error("the event loop has stopped");
  if (!exit_code_) exit_code_ = code;
  return {};
}

void FakeDesktop::exit_now(int code, desktop::AfterExit after) {
  bool relaunch = after == desktop::AfterExit::Relaunch;
  record("exit_now " + std::to_string(code) + (relaunch ? " relaunch" : ""));
  {
    std::lock_guard lock(desktop_mutex_);
    exit_code_ = code;
    exit_delivered_ = true;
    ended_at_once_ = true;
  }
  output_line(R"({"exitedAtOnce":)" + std::to_string(code) +
              (relaunch ? R"(,"relaunch":true})" : "}"));
}

void FakeDesktop::refuse_exit_requests(bool refuse) {
  std::lock_guard lock(desktop_mutex_);
  exit_refused_ = refuse;
}

bool FakeDesktop::ended_at_once() const {
  std::lock_guard lock(desktop_mutex_);
  return ended_at_once_;
}

Status FakeDesktop::request_restart() {
  record("request_restart");
  return request_exit(0);
}

std::optional<int> FakeDesktop::exit_code() const {
  std::lock_guard lock(desktop_mutex_);
  return exit_code_;
}

void FakeDesktop::finish_exit() {
  {
    std::lock_guard lock(desktop_mutex_);
    if (!exit_code_ || exit_delivered_) return;
    exit_delivered_ = true;
  }
  if (run_events_) run_events_(*this, {desktop::RunEvent::Kind::Exit, {}});
  output_line(R"({"exited":)" + std::to_string(*exit_code()) + "}");
}

Result<desktop::Window*> FakeDesktop::window(std::string_view label) {
  if (!popover_ || popover_->label() != label) return error("window not found");
  return static_cast<desktop::Window*>(popover_.get());
}

Status FakeDesktop::set_accessory_policy() {
  record("set_accessory_policy");
  return {};
}

void FakeDesktop::print_line(std::string_view line) {
  record("print_line");
  output_line(R"({"stdout":)" + nlohmann::json(std::string(line)).dump() + "}");
}

void FakeDesktop::pump() {
  for (;;) {
    std::function<void()> next;
    {
      std::lock_guard lock(desktop_mutex_);
      if (main_queue_.empty()) return;
      next = std::move(main_queue_.front());
      main_queue_.pop_front();
    }
    next();
  }
}

void FakeDesktop::advance(std::chrono::milliseconds by) {
  clock_.advance(by);
  auto now = clock_.monotonic_now();
  for (;;) {
    std::function<void()> due;
    {
      std::lock_guard lock(desktop_mutex_);
      auto it = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
      });
      if (it == timers_.end() || it->due > now) break;
      due = std::move(it->fn);
      timers_.erase(it);
    }
    due();
    pump();
  }
  pump();
}

Reply FakeDesktop::send_request(const std::string& name, desktop::CommandBody body,
                                desktop::Headers headers) {
  auto responder = std::make_shared<CollectingResponder>();
  auto future = responder->future();
  desktop::CommandRequest request(*this, "popover", name, std::move(body), std::move(headers),
                                  responder);
  if (!commands_ || !commands_(request)) {
    request.answer(Reply::error("Command " + name + " not found"));
  }
  // Asynchronous commands answer from a task; keep the main queue moving meanwhile.
  auto deadline = std::chrono::steady_clock::now() + async_reply_bound;
  while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    pump();
    if (std::chrono::steady_clock::now() > deadline) return Reply::error("no reply in time");
    std::unique_lock lock(desktop_mutex_);
    main_queue_ready_.wait_for(lock, std::chrono::milliseconds(2),
                               [this] { return !main_queue_.empty(); });
  }
  pump();
  return future.get();
}

Reply FakeDesktop::invoke_raw(const std::string& name, std::string body, desktop::Headers headers) {
  return send_request(name, desktop::CommandBody(std::move(body)), std::move(headers));
}

Reply FakeDesktop::invoke(const std::string& name, const std::string& args_json) {
  auto args = nlohmann::json::parse(args_json, nullptr, /*allow_exceptions=*/false);
  if (args.is_discarded()) args = nlohmann::json::object();
  return send_request(name, desktop::CommandBody(std::move(args)), {});
}

void FakeDesktop::second_launch(std::vector<std::string> args) {
  // The running instance hears of a later launch on a worker thread.
  if (second_instance_) {
    std::thread worker([this, args = std::move(args)]() mutable {
      second_instance_(*this, std::move(args), "/");
    });
    worker.join();
  }
  pump();
}

void FakeDesktop::open_urls(std::vector<std::string> urls) {
  if (run_events_) run_events_(*this, {desktop::RunEvent::Kind::OpenedUrls, std::move(urls)});
  pump();
}

bool FakeDesktop::tray_event(const desktop::TrayIconEvent& event) {
  if (!tray_.spec || !tray_.spec->on_icon) return false;
  tray_.spec->on_icon(event);
  pump();
  return true;
}

bool FakeDesktop::tray_menu(const std::string& item_id) {
  if (!tray_.spec || !tray_.spec->on_menu) return false;
  tray_.spec->on_menu(item_id);
  pump();
  return true;
}

void FakeDesktop::window_event(desktop::WindowEventKind kind) {
  if (popover_) {
    popover_->set_focused(kind == desktop::WindowEventKind::Focused);
    if (window_events_) window_events_(*this, *popover_, {kind});
  }
  pump();
}

}  // namespace quillmar::testing
