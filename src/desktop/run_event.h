// Events of the application's run loop.
#pragma once

#include <string>
#include <vector>

namespace quillmar::desktop {

struct RunEvent {
  enum class Kind { Ready, OpenedUrls, ExitRequested, Exit, Other };
  Kind kind = Kind::Other;
  std::vector<std::string> urls;  // for OpenedUrls, in the order given
};

}  // namespace quillmar::desktop
