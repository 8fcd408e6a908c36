#include "driver_session.h"

#include <iostream>
#include <mutex>

#include "base64.h"

namespace quillmar::driver {

namespace {

std::mutex stdout_mutex;  // guards std::cout: events may come from worker threads

void write_line(const std::string& line) {
  std::lock_guard lock(stdout_mutex);
  std::cout << line << '\n' << std::flush;
}

desktop::ScreenRect rect_from(const nlohmann::json& j) {
  return {j.value("x", 0.0), j.value("y", 0.0), j.value("width", 0.0), j.value("height", 0.0)};
}

}  // namespace

DriverSession::DriverSession(testing::FakeDesktop& desktop, std::istream& in)
    : desktop_(desktop), in_(in) {
  desktop_.set_output(write_line);
}

void DriverSession::print(const std::string& line) { write_line(line); }

bool DriverSession::apply_setup(const nlohmann::json& line) {
  if (!line.is_object() || line.size() != 1) return false;
  const std::string key = line.begin().key();
  const nlohmann::json& value = line.begin().value();
  if (key == "monitors") {
    std::vector<desktop::Monitor> monitors;
    for (const auto& m : value) {
      desktop::Monitor monitor;
      if (m.contains("name") && m["name"].is_string()) monitor.name = m["name"];
      monitor.bounds = rect_from(m);
      monitor.work_area = m.contains("workArea") ? rect_from(m["workArea"]) : monitor.bounds;
      monitor.scale_factor = m.value("scale", 1.0);
      monitors.push_back(monitor);
    }
    desktop_.fake_monitors().set(std::move(monitors));
    return true;
  }
  if (key == "heldElsewhere") {
    for (const auto& accelerator : value) {
      desktop_.fake_shortcuts().held_elsewhere.insert(accelerator.get<std::string>());
    }
    return true;
  }
  return false;
}

void DriverSession::read_setup() {
  std::string text;
  while (std::getline(in_, text)) {
    if (text.empty()) continue;
    auto line = nlohmann::json::parse(text, nullptr, false);
    // {"monitors":[...],"primary":N} carries two keys; the primary index goes with the list.
    if (line.is_object() && line.contains("monitors")) {
      auto monitors = nlohmann::json{{"monitors", line["monitors"]}};
      apply_setup(monitors);
      auto list = desktop_.fake_monitors().all();
      if (list && line.contains("primary")) {
        auto all = *list;
        for (std::size_t i = 0; i < all.size(); ++i) {
          all[i].primary = line["primary"].is_number() && line["primary"].get<std::size_t>() == i;
        }
        desktop_.fake_monitors().set(all);
      }
      continue;
    }
    if (!line.is_discarded() && apply_setup(line)) continue;
    first_line_ = text;
    return;
  }
}

void DriverSession::print_reply(const desktop::Reply& reply) {
  switch (reply.kind) {
    case desktop::Reply::Kind::Json:
      print(R"({"reply":)" + reply.data + "}");
      break;
    case desktop::Reply::Kind::Bytes:
      print(R"({"bytes":")" + base64_encode(reply.data) + R"("})");
      break;
    case desktop::Reply::Kind::Error:
      print(R"({"error":)" + nlohmann::json(reply.data).dump() + "}");
      break;
  }
}

void DriverSession::handle(const std::string& text) {
  auto line = nlohmann::json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) {
    print(R"({"driverError":"not a JSON object"})");
    return;
  }
  if (line.contains("invoke")) {
    auto args = line.contains("args") ? line["args"] : nlohmann::json::object();
    print_reply(desktop_.invoke(line["invoke"].get<std::string>(), args.dump()));
  } else if (line.contains("invokeRaw")) {
    auto body = base64_decode(line.value("body", std::string()));
    desktop::Headers headers;
    if (line.contains("headers")) {
      for (const auto& [name, value] : line["headers"].items()) headers[name] = value.get<std::string>();
    }
    if (!body) {
      print(R"({"driverError":"body is not base64"})");
      return;
    }
    print_reply(desktop_.invoke_raw(line["invokeRaw"].get<std::string>(), *body, headers));
  } else if (line.contains("advance")) {
    desktop_.advance(std::chrono::milliseconds(line["advance"].get<std::int64_t>()));
  } else if (line.contains("wall")) {
    desktop_.fake_clock().set_wall(line["wall"].get<std::int64_t>());
  } else if (line.contains("secondLaunch")) {
    desktop_.second_launch(line["secondLaunch"].get<std::vector<std::string>>());
  } else if (line.contains("openUrls")) {
    desktop_.open_urls(line["openUrls"].get<std::vector<std::string>>());
  } else if (line.contains("blur")) {
    desktop_.window_event(desktop::WindowEventKind::Unfocused);
  } else if (line.contains("focus")) {
    desktop_.window_event(desktop::WindowEventKind::Focused);
  } else if (line.contains("exit")) {
    (void)desktop_.request_exit(0);
  } else if (!apply_setup(line)) {
    print(R"({"driverError":"unknown control"})");
  }
  desktop_.pump();
  desktop_.finish_exit();
}

int DriverSession::loop() {
  if (first_line_) handle(*first_line_);
  std::string text;
  while (!desktop_.exit_code() && std::getline(in_, text)) {
    if (!text.empty()) handle(text);
  }
  desktop_.pump();
  return 0;
}

}  // namespace quillmar::driver
