// Any command with any arguments through the real dispatcher on the fake desktop: whatever
// the page sends, the backend answers and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/command_table.h"
#include "app/run.h"
#include "fake_desktop.h"

namespace {

quillmar::testing::FakeDesktop& started_desktop() {
  static quillmar::testing::FakeDesktop* desktop = [] {
    // Data files land in memory where it can, so the fuzzer is not held up by the disk.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string home = base + "/quillmar-dispatch-fuzz-XXXXXX";
    if (mkdtemp(home.data()) == nullptr) std::abort();
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    auto* started = new quillmar::testing::FakeDesktop();
    quillmar::app::run(*started);
    return started;
  }();
  return *desktop;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  auto& desktop = started_desktop();
  auto table = quillmar::app::command_table();
  const auto& entry = table[data[0] % table.size()];
  std::string name(entry.name);
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  if (data[1] & 1) {
    quillmar::desktop::Headers headers;
    static const char* const slots[] = {"natural-20", "natural-1", "natural-2"};
    if (data[1] & 2) headers["slot"] = slots[(data[1] >> 2) % 3];
    (void)desktop.invoke_raw(name, text, headers);
  } else {
    (void)desktop.invoke(name, text);
  }
  // Let the timers that commands set (picker watchdogs and the like) run and go.
  desktop.advance(std::chrono::milliseconds(61'000));
  return 0;
}
