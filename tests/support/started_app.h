// A fake desktop with the real backend started on it, as the page finds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/run.h"
#include "fake_desktop.h"
#include "temp_home.h"

namespace quillmar::testing {

struct StartedApp {
  TempHome home;
  std::unique_ptr<FakeDesktop> desktop;

  explicit StartedApp(std::vector<std::string> launch = {})
      : desktop(std::make_unique<FakeDesktop>(std::move(launch))) {
    app::run(*desktop);
  }
  FakeDesktop* operator->() { return desktop.get(); }
};

}  // namespace quillmar::testing
