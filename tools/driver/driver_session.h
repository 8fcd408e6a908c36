// One driver run: JSON lines in (commands and controls), JSON lines out (replies, events,
// window operations, printed lines, exit).
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fake_desktop.h"

namespace quillmar::driver {

class DriverSession {
 public:
  DriverSession(testing::FakeDesktop& desktop, std::istream& in);

  // Applies the set-up controls at the head of the input (before start-up) and keeps the first
  // other line for the loop.
  void read_setup();
  // The event loop's body: every further line, then drain. Returns the exit status to report.
  int loop();

 private:
  // False when the line is not a set-up control.
  bool apply_setup(const nlohmann::json& line);
  void handle(const std::string& text);
  void tray_click(const nlohmann::json& line);
  void print_reply(const desktop::Reply& reply);
  void print(const std::string& line);

  testing::FakeDesktop& desktop_;
  std::istream& in_;
  std::optional<std::string> first_line_;
};

}  // namespace quillmar::driver
