/*
 * Runs a driver session: reads JSON lines, turns each into calls on the fake desktop and prints
 * replies, events and errors as JSON lines. read_setup() must run before start-up; it consumes
 * set-up controls until another line appears, which it keeps. loop() then feeds that line and the
 * rest to handle(), which picks one branch by the keys present and falls back on apply_setup(), so
 * set-up controls work in mid-session too. A bad control prints a "driverError" line and the
 * session goes on. The session's lines and the desktop's both pass write_line(), whose mutex keeps
 * them whole.
 */
#include "driver_session.h"

#include <iostream>
#include <mutex>
#include <optional>
#include <vector>

#include "base64.h"
#include "chat_controls.h"
#include "data_file_controls.h"
#include "update_controls.h"

namespace quillmar::driver {

namespace {

std::mutex stdout_mutex;  // guards std::cout: events may come from worker threads

// Flushes each line so that a reader on a pipe sees it at once rather than when a buffer fills.
void write_line(const std::string& line) {
  std::lock_guard lock(stdout_mutex);
  std::cout << line << '\n' << std::flush;
}

// A rectangle as the platform reports one in physical pixels: signed 32-bit position,
// unsigned 32-bit size.
Result<desktop::ScreenRect> rect_from(const nlohmann::json& j, const std::string& what) {
  auto bad = error(what + " needs integer x, y (32-bit) and width, height (0 or more)");
  if (!j.is_object()) return bad;
  double v[4];
  const char* keys[4] = {"x", "y", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    auto it = j.find(keys[i]);
    // A number written with a fraction is refused, so 1920.0 fails though 1920 passes.
    if (it == j.end() || !it->is_number_integer()) return bad;
    auto n = it->get<std::int64_t>();
    bool size = i >= 2;
    // Both ranges include their ends: x may be -2147483648, and width 0 or 4294967295. A double
    // holds each of these values exactly.
    if (size ? (n < 0 || n > 4294967295LL) : (n < -2147483648LL || n > 2147483647LL)) return bad;
    v[i] = static_cast<double>(n);
  }
  return desktop::ScreenRect{v[0], v[1], v[2], v[3]};
}

// {"monitors":[{name, x, y, width, height, workArea, scale}...],"primary":index or null}. A
// null or absent name is a monitor the platform gives no name.
Result<std::vector<desktop::Monitor>> monitors_from(const nlohmann::json& line) {
  // `line` is const, so the lookup cannot add a missing key; the caller must have checked that
  // "monitors" is there.
  const auto& list = line["monitors"];
  if (!list.is_array()) return error("monitors must be a list");
  std::vector<desktop::Monitor> monitors;
  for (const auto& m : list) {
    desktop::Monitor monitor;
    if (!m.is_object()) return error("a monitor must be an object");
    if (m.contains("name") && !m["name"].is_null()) {
      if (!m["name"].is_string()) return error("a monitor's name must be a string or null");
      monitor.name = m["name"].get<std::string>();
    }
    auto bounds = rect_from(m, "a monitor");
    if (!bounds) return error(bounds.error());
    monitor.bounds = *bounds;
    monitor.work_area = *bounds;
    if (m.contains("workArea")) {
      auto work_area = rect_from(m["workArea"], "a work area");
      if (!work_area) return error(work_area.error());
      monitor.work_area = *work_area;
    }
    if (m.contains("scale")) {
      if (!m["scale"].is_number() || !(m["scale"].get<double>() > 0)) {
        return error("a monitor's scale must be a number above 0");
      }
      monitor.scale_factor = m["scale"].get<double>();
    }
    monitors.push_back(monitor);
  }
  // Read after the list because the index is checked against its length: with two monitors, 0 and
  // 1 pass and 2 is an error. Any other key is refused, so a misspelt "primary" is reported
  // instead of ignored.
  for (const auto& [key, value] : line.items()) {
    if (key == "monitors") continue;
    if (key != "primary") return error("unknown key beside monitors: " + key);
    if (value.is_null()) continue;
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        value.get<std::int64_t>() >= static_cast<std::int64_t>(monitors.size())) {
      return error("primary must be the index of a monitor, or null");
    }
    monitors[value.get<std::size_t>()].primary = true;
  }
  return monitors;
}

Result<desktop::PhysicalPoint> point_from(const nlohmann::json& j) {
  if (!j.is_object() || !j.contains("x") || !j.contains("y") || !j["x"].is_number() ||
      !j["y"].is_number()) {
    return error("a pointer position needs numbers x and y");
  }
  return desktop::PhysicalPoint{j["x"].get<double>(), j["y"].get<double>()};
}

// {"press":ACCELERATOR}: a press, then a release. {"shortcut":ACCELERATOR,"state":"pressed"
// or "released"}: one of the two. The key goes to the handler registered under its identity.
std::optional<std::string> press_shortcut(testing::FakeDesktop& desktop,
                                          const nlohmann::json& line) {
  const bool both = line.contains("press");
  // The line must have "press" or "shortcut", which handle() checks. "press" wins when both are
  // there, and "state" is then ignored.
  const auto& accelerator = both ? line["press"] : line["shortcut"];
  std::vector<desktop::ShortcutEvent> events{desktop::ShortcutEvent::Pressed,
                                             desktop::ShortcutEvent::Released};
  if (!both) {
    // A missing state reads as null, matches neither word and gets the error.
    auto state = line.value("state", nlohmann::json());
    if (state == "pressed") {
      events = {desktop::ShortcutEvent::Pressed};
    } else if (state == "released") {
      events = {desktop::ShortcutEvent::Released};
    } else {
      return R"({"driverError":"a shortcut's state is pressed or released"})";
    }
  }
  if (!accelerator.is_string()) return R"({"driverError":"a shortcut needs an accelerator"})";
  for (auto event : events) {
    if (!desktop.fake_shortcuts().fire(accelerator.get<std::string>(), event)) {
      nlohmann::json failed{
          {"driverError", "no shortcut is registered for " + accelerator.get<std::string>()}};
      return failed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    // Pumped after each event, so the press is dealt with before the release is fired.
    desktop.pump();
  }
  return std::nullopt;
}

bool is_text_list(const nlohmann::json& value) {
  if (!value.is_array()) return false;
  for (const auto& item : value) {
    if (!item.is_string()) return false;
  }
  return true;
}

// The value types of the controls that handle() reads directly.
bool control_types_ok(const nlohmann::json& line) {
  auto is = [&](const char* key, bool (nlohmann::json::*test)() const noexcept) {
    return !line.contains(key) || (line[key].*test)();
  };
  // The first key found decides, in the order in which handle() tries the same keys. A new control
  // that handle() reads with get() needs its check here, since get() throws on a wrong type.
  if (line.contains("invoke")) return is("invoke", &nlohmann::json::is_string);
  if (line.contains("invokeRaw")) {
    if (!is("invokeRaw", &nlohmann::json::is_string) || !is("body", &nlohmann::json::is_string) ||
        !is("headers", &nlohmann::json::is_object)) {
      return false;
    }
    if (!line.contains("headers")) return true;
    for (const auto& [name, value] : line["headers"].items()) {
      if (!value.is_string()) return false;
    }
    return true;
  }
  if (line.contains("page")) return is("page", &nlohmann::json::is_string);
  if (line.contains("advance")) return is("advance", &nlohmann::json::is_number_integer);
  if (line.contains("wall")) return is("wall", &nlohmann::json::is_number_integer);
  if (line.contains("secondLaunch")) return is_text_list(line["secondLaunch"]);
  if (line.contains("openUrls")) return is_text_list(line["openUrls"]);
  if (line.contains("refuseExit")) return is("refuseExit", &nlohmann::json::is_boolean);
  return true;
}

}  // namespace

DriverSession::DriverSession(testing::FakeDesktop& desktop, std::istream& in)
    : desktop_(desktop), in_(in) {
  // Set in the constructor, so that lines the desktop prints during set-up or start-up already
  // have somewhere to go.
  desktop_.set_output(write_line);
}

void DriverSession::print(const std::string& line) { write_line(line); }

// True means the control was recognised, even if its value was bad and an error was printed, so
// read_setup() goes on to the next line. False leaves the line to the caller.
bool DriverSession::apply_setup(const nlohmann::json& line) {
  if (!line.is_object()) return false;
  // The primary index travels with the list, so this control has two keys.
  if (line.contains("monitors")) {
    auto monitors = monitors_from(line);
    if (monitors) {
      // Set only once the whole line has parsed: a list with one bad monitor changes nothing.
      desktop_.fake_monitors().set(std::move(*monitors));
    } else {
      print(R"({"driverError":)" + nlohmann::json(monitors.error()).dump() + "}");
    }
    return true;
  }
  // The other set-up controls have exactly one key; {"keychain":"fails","x":1} is not one of them.
  if (line.size() != 1) return false;
  const std::string key = line.begin().key();
  const nlohmann::json& value = line.begin().value();
  // {"failMonitors":["all", "primary", "at_point"]}: those monitor queries fail from now on
  // with the shell's error text; {"failMonitors":[]} makes every query work again.
  if (key == "failMonitors") {
    if (!is_text_list(value)) {
      print(R"({"driverError":"failMonitors needs a list of queries: all, primary, at_point"})");
      return true;
    }
    // All names are checked before the old failures are cleared, so a bad list leaves them as they
    // were.
    for (const auto& query : value) {
      auto name = query.get<std::string>();
      if (name != "all" && name != "primary" && name != "at_point") {
        print(R"({"driverError":"failMonitors needs a list of queries: all, primary, at_point"})");
        return true;
      }
    }
    // Cleared first, so the list replaces the earlier one instead of adding to it.
    desktop_.fake_monitors().clear_failures();
    for (const auto& query : value) desktop_.fake_monitors().fail(query.get<std::string>());
    return true;
  }
  if (key == "trayRect") {
    if (value.is_null()) {
      desktop_.fake_tray().set_rect(std::nullopt);
      return true;
    }
    auto rect = rect_from(value, "trayRect");
    if (!rect) {
      print(R"({"driverError":)" + nlohmann::json(rect.error()).dump() + "}");
      return true;
    }
    desktop_.fake_tray().set_rect(
        desktop::TrayIconRect{false, rect->x, rect->y, rect->width, rect->height});
    return true;
  }
  if (key == "heldElsewhere") {
    if (!value.is_array()) {
      print(R"({"driverError":"heldElsewhere needs a list of accelerators"})");
      return true;
    }
    // Unlike failMonitors, items are taken one by one: strings take effect even when a neighbour
    // prints an error.
    for (const auto& accelerator : value) {
      if (accelerator.is_string()) {
        desktop_.fake_shortcuts().hold_elsewhere(accelerator.get<std::string>());
      } else {
        print(R"({"driverError":"heldElsewhere needs a list of accelerators"})");
      }
    }
    return true;
  }
  // The helpers share one convention: no value means the key is not theirs and the next is asked,
  // an empty string means done with nothing to print.
  if (auto shown = apply_chat_control(desktop_, key, value)) {
    if (!shown->empty()) print(*shown);
    return true;
  }
  if (auto shown = apply_update_control(desktop_, key, value)) {
    if (!shown->empty()) print(*shown);
    return true;
  }
  if (auto shown = apply_data_file_control(key, value)) {
    if (!shown->empty()) print(*shown);
    return true;
  }
  return false;
}

void DriverSession::read_setup() {
  std::string text;
  // Input may end during the set-up; then first_line_ stays empty and loop() has nothing to
  // handle.
  while (std::getline(in_, text)) {
    if (text.empty()) continue;
    auto line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_discarded() && apply_setup(line)) continue;
    // A line that is not JSON also ends the set-up and is kept as text; handle() parses it again
    // and reports the error.
    first_line_ = text;
    return;
  }
}

// A left-button press or release on the tray icon. A release without "rect" carries the
// icon's rectangle as set with trayRect, else none (a tray host that reports no geometry).
void DriverSession::tray_click(const nlohmann::json& line) {
  bool press = line.contains("trayPress");
  const auto& body = press ? line["trayPress"] : line["trayRelease"];
  auto position = point_from(body);
  if (!position) {
    print(R"({"driverError":)" + nlohmann::json(position.error()).dump() + "}");
    return;
  }
  desktop::TrayIconEvent event;
  event.kind = desktop::TrayIconEvent::Kind::Click;
  event.button = desktop::MouseButton::Left;
  event.state = press ? desktop::ButtonState::Down : desktop::ButtonState::Up;
  event.position = *position;
  event.icon_id = "quillmar";
  // A "rect" in the line outranks the one set with trayRect. This holds for a press as well as a
  // release.
  if (body.contains("rect")) {
    auto rect = rect_from(body["rect"], "a click's rect");
    if (!rect) {
      print(R"({"driverError":)" + nlohmann::json(rect.error()).dump() + "}");
      return;
    }
    event.rect = {false, rect->x, rect->y, rect->width, rect->height};
  } else if (auto known = desktop_.fake_tray().rect()) {
    event.rect = *known;
  }
  if (!desktop_.tray_event(event)) print(R"({"driverError":"no tray icon was built"})");
}

void DriverSession::print_reply(const desktop::Reply& reply) {
  switch (reply.kind) {
    // Json data is spliced in unquoted, so it must already be a JSON value: data 5 prints
    // {"reply":5}.
    case desktop::Reply::Kind::Json: print(R"({"reply":)" + reply.data + "}"); break;
    case desktop::Reply::Kind::Bytes:
      print(R"({"bytes":")" + base64_encode(reply.data) + R"("})");
      break;
    case desktop::Reply::Kind::Error:
      print(R"({"error":)" + nlohmann::json(reply.data).dump() + "}");
      break;
  }
}

void DriverSession::handle(const std::string& text) {
  // With exceptions turned off, bad JSON gives a discarded value, so one bad line does not end the
  // session.
  auto line = nlohmann::json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) {
    print(R"({"driverError":"not a JSON object"})");
    return;
  }
  // Checked before anything runs, so a mistyped control is reported instead of ending the
  // session (and an exception from the backend itself is never mistaken for one).
  if (!control_types_ok(line)) {
    print(R"({"driverError":"a control's value has the wrong type"})");
    return;
  }
  if (line.contains("invoke")) {
    // The backend takes its arguments as JSON text; an absent "args" becomes {}.
    auto args = line.contains("args") ? line["args"] : nlohmann::json::object();
    auto reply = desktop_.invoke(line["invoke"].get<std::string>(), args.dump());
    // A process that ended at once answers nothing.
    if (!desktop_.ended_at_once()) print_reply(reply);
  } else if (line.contains("invokeRaw")) {
    // A missing body counts as no bytes; one that does not decode is reported below, before the
    // command is invoked.
    auto body = base64_decode(line.value("body", std::string()));
    desktop::Headers headers;
    if (line.contains("headers")) {
      for (const auto& [name, value] : line["headers"].items())
        headers[name] = value.get<std::string>();
    }
    if (!body) {
      print(R"({"driverError":"body is not base64"})");
      return;
    }
    auto reply = desktop_.invoke_raw(line["invokeRaw"].get<std::string>(), *body, headers);
    if (!desktop_.ended_at_once()) print_reply(reply);
  } else if (line.contains("page")) {
    // {"page":NAME,"args":{...}}: one of the shell's own services, called as the page would.
    auto args = line.contains("args") ? line["args"] : nlohmann::json::object();
    print_reply(desktop_.call_page_service(line["page"].get<std::string>(), args.dump()));
  } else if (line.contains("advance")) {
    desktop_.advance(std::chrono::milliseconds(line["advance"].get<std::int64_t>()));
  } else if (line.contains("wall")) {
    desktop_.fake_clock().set_wall(line["wall"].get<std::int64_t>());
  } else if (line.contains("secondLaunch")) {
    desktop_.second_launch(line["secondLaunch"].get<std::vector<std::string>>());
  } else if (line.contains("openUrls")) {
    desktop_.open_urls(line["openUrls"].get<std::vector<std::string>>());
  } else if (line.contains("trayPress") || line.contains("trayRelease")) {
    tray_click(line);
  } else if (line.contains("menu")) {
    // Checked here because control_types_ok() does not cover "menu".
    if (!line["menu"].is_string()) {
      print(R"({"driverError":"menu needs an item id"})");
    } else if (!desktop_.tray_menu(line["menu"].get<std::string>())) {
      print(R"({"driverError":"no tray icon was built"})");
    }
  } else if (line.contains("press") || line.contains("shortcut")) {
    if (auto failed = press_shortcut(desktop_, line)) print(*failed);
  } else if (line.contains("blur")) {
    // For blur, focus and exit the key alone counts; {"blur":false} also unfocuses the window.
    desktop_.window_event(desktop::WindowEventKind::Unfocused);
  } else if (line.contains("focus")) {
    desktop_.window_event(desktop::WindowEventKind::Focused);
  } else if (line.contains("exit")) {
    (void)desktop_.request_exit(0);
  } else if (line.contains("refuseExit")) {
    // {"refuseExit":true}: the loop takes no exit or restart request, as once it has stopped.
    desktop_.refuse_exit_requests(line["refuseExit"].get<bool>());
  } else if (!apply_setup(line)) {
    // Reached only when apply_setup() did not know the line; a known control with a bad value has
    // printed its own error.
    print(R"({"driverError":"unknown control"})");
  }
  // Runs what the line set off before the next one is read. pump() comes before finish_exit(), and
  // loop() tests exit_code() after both.
  desktop_.pump();
  desktop_.finish_exit();
}

int DriverSession::loop() {
  // read_setup() has already taken this line from the stream, so it must go first to keep the
  // input in order.
  if (first_line_) handle(*first_line_);
  std::string text;
  // The exit code is tested before getline(), so after an exit the loop ends without waiting for
  // another line.
  while (!desktop_.exit_code() && std::getline(in_, text)) {
    if (!text.empty()) handle(text);
  }
  desktop_.pump();
  return 0;
}

}  // namespace quillmar::driver
