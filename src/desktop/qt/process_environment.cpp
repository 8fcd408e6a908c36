#include "desktop/qt/process_environment.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "desktop/private_runtime_dir.h"
#include "desktop/qt/app_scheme.h"

namespace quillmar::desktop::qt {

namespace {

// Whether the space-separated `flags` hold the switch of `flag`, with or without a value. Whole
// switch names only: "--disable-gpu" does not hold "--disable-gpu-rasterization", nor the reverse.
bool names_switch(std::string_view flags, std::string_view flag) {
  std::string_view name = flag.substr(0, flag.find('='));
  while (!flags.empty()) {
    std::string_view token = flags.substr(0, flags.find(' '));
    if (token.substr(0, token.find('=')) == name) return true;
    flags.remove_prefix(std::min(flags.size(), token.size() + 1));
  }
  return false;
}

// Adds `flag` unless the flags already name its switch: a restarted program inherits ours, and a
// value the user gave the switch is kept.
void append_chromium_flag(const std::string& flag) {
  const char* current = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  std::string flags = current ? current : "";
  if (names_switch(flags, flag)) return;
  if (!flags.empty()) flags += ' ';
  flags += flag;
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

// A TCP port number in decimal, 1 to 65535.
bool is_port(const char* text) {
  if (text == nullptr || *text == '\0' || std::strlen(text) > 5) return false;
  long value = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    value = value * 10 + (*c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

void prepare_process_environment() {
  // Qt warns at every launch without a runtime directory: give it the private one the instance
  // socket lives in. When there is none, the instance claim says why and nothing starts.
  if (auto runtime = private_runtime_dir()) {
    setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
  }
  // The web engine refuses to run as root with its sandbox on. Its launch line saying the
  // sandbox is off stays: whoever runs this as root should know.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  // Software GL (llvmpipe) is blocklisted by default, which would cost the page its WebGL.
  append_chromium_flag("--ignore-gpu-blocklist");
  // The page's tiles are drawn by the processor and only composited with GL. Drawn with GL,
  // each new kind of shape, gradient or shadow is a shader to compile: with software GL the
  // first showing after a launch stalled for 0.2 s compiling them, and they stayed in memory.
  append_chromium_flag("--disable-gpu-rasterization");
  // The page's code runs cold at every launch (this engine keeps no code cache for the app
  // scheme), and most of it runs only a few times then: with type feedback gathered from a
  // function's first call, not only once it has run for a while, the page is ready about 5 ms
  // sooner.
  append_chromium_flag("--js-flags=--no-lazy-feedback-allocation");
  // The page's debugging port is for the end-to-end tests alone, on loopback only.
  const char* test_port = std::getenv("QUILLMAR_TEST_DEVTOOLS_PORT");
  if (is_port(test_port)) {
    setenv("QTWEBENGINE_REMOTE_DEBUGGING", (std::string("127.0.0.1:") + test_port).c_str(), 1);
  } else {
    unsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  }

  // The web engine's start-up settings dump is noise on every launch (QT_LOGGING_RULES can
  // bring it back).
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));

  register_app_scheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace quillmar::desktop::qt
