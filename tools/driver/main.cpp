// quillmar-driver [--home DIR] [--perf] [-- ARG...]: the real backend on the fake desktop,
// driven by JSON lines on standard input.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/run.h"
#include "driver_session.h"
#include "fake_desktop.h"

namespace {

int usage() {
  std::cerr << "usage: quillmar-driver [--home DIR] [--perf] [-- ARG...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string home;
  std::vector<std::string> launch;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    // A "--home" with no word after it fails this test and ends in usage().
    if (word == "--home" && i + 1 < argc) {
      home = argv[++i];
    } else if (word == "--perf") {
      setenv("QUILLMAR_PERF", "1", 1);
    } else if (word == "--") {
      launch.assign(argv + i + 1, argv + argc);
      break;
    } else {
      return usage();
    }
  }
  bool own_home = home.empty();
  if (own_home) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmar-driver-XXXXXX").string();
    // mkdtemp() overwrites the X's in place, so `pattern` holds the directory's real name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::cerr << "quillmar-driver: cannot make a temporary home\n";
      return 1;
    }
    home = pattern;
  }
  // Done before the desktop exists. XDG_DATA_HOME goes too, since by the XDG rules it outranks the
  // place under HOME and could lead to the user's own data.
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_DATA_HOME");

  quillmar::testing::FakeDesktop desktop(launch);
  quillmar::driver::DriverSession session(desktop, std::cin);
  // Faults and answers must be in place before run() starts the backend.
  session.read_setup();
  desktop.set_loop([&](quillmar::testing::FakeDesktop&) { return session.loop(); });
  quillmar::app::run(desktop);

  // Only the temporary home is removed; one given with --home stays.
  if (own_home) {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
  return 0;
}
