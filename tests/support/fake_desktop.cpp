/*
 * Plays the desktop in-process: the app's handlers are stored as it registers them, then start
 * creates the window, runs the setup hook and delivers the ready event. Closures posted to the
 * main thread wait in a queue until pump runs them on the calling thread, and timers fire only
 * inside advance. A requested exit is merely noted until finish_exit delivers it. One mutex covers
 * the queue, the timers and the exit state, and it is released before a callback runs, so
 * callbacks can post work or request an exit.
 */
#include "fake_desktop.h"

#include <algorithm>
#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/fatal.h"

namespace quillmar::testing {

using desktop::Reply;

namespace {

// Turns a command's answer into a future that send_request can wait on. A promise takes one value,
// so a second answer would throw std::future_error.
class CollectingResponder final : public desktop::Responder {
 public:
  void answer(Reply reply) override { promise_.set_value(std::move(reply)); }
  std::future<Reply> future() { return promise_.get_future(); }

 private:
  std::promise<Reply> promise_;
};

// Measured on the real steady clock, since the fake one moves only when advanced.
constexpr auto async_reply_bound = std::chrono::seconds(5);

}  // namespace

FakeDesktop::FakeDesktop(std::vector<std::string> launch_arguments)
    : launch_arguments_(std::move(launch_arguments)) {}

FakeDesktop::~FakeDesktop() = default;

std::vector<std::string> FakeDesktop::emitted() const {
  std::lock_guard lock(desktop_mutex_);
  return emitted_;
}

void FakeDesktop::add_single_instance(desktop::SecondInstanceHandler handler) {
  second_instance_ = std::move(handler);
  log_.record("add_single_instance");
}
void FakeDesktop::add_global_shortcuts() { log_.record("add_global_shortcuts"); }
void FakeDesktop::add_clipboard() {
  services_added_.clipboard = true;
  log_.record("add_clipboard");
}
void FakeDesktop::add_opener() {
  services_added_.opener = true;
  log_.record("add_opener");
}
void FakeDesktop::add_updater(std::string pubkey) { log_.record("add_updater " + pubkey); }
void FakeDesktop::set_window_event_handler(desktop::WindowEventHandler handler) {
  window_events_ = std::move(handler);
  log_.record("set_window_event_handler");
}
void FakeDesktop::set_command_handler(desktop::CommandHandler handler) {
  commands_ = std::move(handler);
  log_.record("set_command_handler");
}
void FakeDesktop::set_page_service_handler(desktop::PageServiceHandler handler) {
  page_services_ = std::move(handler);
  log_.record("set_page_service_handler");
}
void FakeDesktop::set_setup_hook(desktop::SetupHook hook) {
  setup_hook_ = std::move(hook);
  log_.record("set_setup_hook");
}
Status FakeDesktop::build(desktop::AppContext context) {
  context_ = std::move(context);
  log_.record("build");
  return {};
}

void FakeDesktop::start() {
  // An empty label falls back to "popover", the name that emit and send_request use.
  popover_ = std::make_unique<FakeWindow>(
      log_, context_.window.label.empty() ? "popover" : context_.window.label);
  log_.record("create_window " + popover_->label());
  if (setup_hook_) {
    // Moved out first, so a second start does not run the hook again; the explicit null is needed
    // because a moved-from std::function has an unspecified state.
    auto hook = std::move(setup_hook_);
    setup_hook_ = nullptr;
    if (auto ok = hook(*this); !ok) fatal("Failed to setup app: " + ok.error());
  }
  // Follows the hook, so the handler finds the window and the hook's work in place. When a test
  // calls start without run, there is no handler and the event is skipped.
  if (run_events_) run_events_(*this, {desktop::RunEvent::Kind::Ready, {}});
  pump();
}

int FakeDesktop::run(desktop::RunEventHandler on_event) {
  run_events_ = std::move(on_event);
  log_.record("run");
  start();
  // A loop body supplies the exit code itself; without one, the result is the requested code, or 0
  // if no exit was requested.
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
  // The event name is escaped, but the payload is spliced in as it stands and must already be
  // JSON: event saved with payload {} prints {"event":"saved","payload":{}}.
  log_.print(R"({"event":)" + nlohmann::json(std::string(event)).dump() + R"(,"payload":)" +
             payload_json + "}");
  return {};
}

Status FakeDesktop::post_to_main(std::function<void()> fn) {
  {
    std::lock_guard lock(desktop_mutex_);
    main_queue_.push_back(std::move(fn));
  }
  // Wakes send_request, which may be waiting for work posted by a command's task.
  main_queue_ready_.notify_all();
  return {};
}

void FakeDesktop::post_after(std::chrono::milliseconds delay, std::function<void()> fn) {
  auto due = clock_.monotonic_now() + delay;
  std::lock_guard lock(desktop_mutex_);
  // The order number breaks ties, so timers with the same due time run in the order they were
  // posted.
  timers_.push_back({due, timer_order_++, std::move(fn)});
}

Status FakeDesktop::request_exit(int code) {
  log_.record("request_exit " + std::to_string(code));
  std::lock_guard lock(desktop_mutex_);
  if (exit_refused_) return error("the event loop has stopped");
  // The first code wins: after request_exit(3), request_exit(0) succeeds but the code stays 3.
  if (!exit_code_) exit_code_ = code;
  return {};
}

void FakeDesktop::exit_now(int code, desktop::AfterExit after) {
  bool relaunch = after == desktop::AfterExit::Relaunch;
  log_.record("exit_now " + std::to_string(code) + (relaunch ? " relaunch" : ""));
  {
    std::lock_guard lock(desktop_mutex_);
    // Replaces a code requested earlier, unlike request_exit. Marking the exit as delivered makes
    // finish_exit return early.
    exit_code_ = code;
    exit_delivered_ = true;
    ended_at_once_ = true;
  }
  log_.print(R"({"exitedAtOnce":)" + std::to_string(code) +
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
  log_.record("request_restart");
  // A refused exit leaves no restart pending. The lock comes afterwards because request_exit takes
  // the same non-recursive mutex.
  if (auto requested = request_exit(0); !requested) return requested;
  std::lock_guard lock(desktop_mutex_);
  restart_requested_ = true;
  return {};
}

std::optional<int> FakeDesktop::exit_code() const {
  std::lock_guard lock(desktop_mutex_);
  return exit_code_;
}

void FakeDesktop::finish_exit() {
  {
    std::lock_guard lock(desktop_mutex_);
    if (!exit_code_ || exit_delivered_) return;
    // Set before the handler runs, so a nested or later finish_exit returns at once.
    exit_delivered_ = true;
  }
  if (run_events_) run_events_(*this, {desktop::RunEvent::Kind::Exit, {}});
  bool restart = false;
  {
    std::lock_guard lock(desktop_mutex_);
    // Read after the handler, so a restart requested while it handles the exit still counts.
    restart = restart_requested_;
  }
  if (restart) {
    log_.print(R"({"app":"restart"})");
  } else {
    log_.print(R"({"exited":)" + std::to_string(*exit_code()) + "}");
  }
}

Result<desktop::Window*> FakeDesktop::window(std::string_view label) {
  // Fails for the right label too until start has created the window. The returned pointer is
  // borrowed; popover_ keeps ownership.
  if (!popover_ || popover_->label() != label) return error("window not found");
  return static_cast<desktop::Window*>(popover_.get());
}

Status FakeDesktop::set_accessory_policy() {
  log_.record("set_accessory_policy");
  return {};
}

void FakeDesktop::print_line(std::string_view line) {
  log_.record("print_line");
  log_.print(R"({"stdout":)" + nlohmann::json(std::string(line)).dump() + "}");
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
    // Runs unlocked, so the closure can post more or pump again without deadlock. One that keeps
    // reposting itself would keep this loop from ending.
    next();
  }
}

void FakeDesktop::advance(std::chrono::milliseconds by) {
  // The clock jumps to the end before timers run, so callbacks see the end time rather than their
  // own due time. Advancing from 0 s to 10 s with timers at 2 s and 5 s runs the 2 s one, then
  // whatever it posted, then the 5 s one; a 1 s timer set by either is due at 11 s and waits for a
  // later advance.
  clock_.advance(by);
  auto now = clock_.monotonic_now();
  for (;;) {
    std::function<void()> due;
    {
      std::lock_guard lock(desktop_mutex_);
      auto it =
          std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
          });
      if (it == timers_.end() || it->due > now) break;
      // Moved out and erased before the call, because the callback may add timers and so
      // invalidate the iterator.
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
    // Without this answer, a command that no handler took would wait out the whole bound.
    request.answer(Reply::error(desktop::command_not_found_text(name)));
  }
  // Asynchronous commands answer from a task; keep the main queue moving meanwhile.
  auto deadline = std::chrono::steady_clock::now() + async_reply_bound;
  while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    pump();
    if (std::chrono::steady_clock::now() > deadline) return Reply::error("no reply in time");
    std::unique_lock lock(desktop_mutex_);
    // The condition is signalled when work is posted, not when the reply arrives, so the wait is
    // capped at 2 ms before the future is polled again.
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
  // Only text that fails to parse becomes {}; a valid [1] passes through here, whereas
  // call_page_service replaces any non-object.
  if (args.is_discarded()) args = nlohmann::json::object();
  return send_request(name, desktop::CommandBody(std::move(args)), {});
}

Reply FakeDesktop::call_page_service(const std::string& name, const std::string& args_json) {
  auto args = nlohmann::json::parse(args_json, nullptr, /*allow_exceptions=*/false);
  if (args.is_discarded() || !args.is_object()) args = nlohmann::json::object();
  Reply reply = page_services_
                    ? page_services_({*this, name, std::move(args), listened_, services_added_})
                    : Reply::error(desktop::command_not_found_text(name));
  pump();
  return reply;
}

void FakeDesktop::second_launch(std::vector<std::string> args) {
  // The running instance hears of a later launch on a worker thread.
  if (second_instance_) {
    // Joined before pump, so whatever the handler posted is already queued. The handler must not
    // wait for main-thread work, as nothing pumps during the join.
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
    // Updated before the handler is told, so a handler that asks the window sees the new state;
    // any kind other than Focused clears the focus.
    popover_->set_focused(kind == desktop::WindowEventKind::Focused);
    if (window_events_) window_events_(*this, *popover_, {kind});
  }
  pump();
}

}  // namespace quillmar::testing
