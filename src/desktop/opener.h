// Opens a link with the system's default handler (the browser).
#pragma once

#include <string>

#include "base/result.h"

namespace quillmar::desktop {

class Opener {
 public:
  virtual ~Opener() = default;
  virtual Status open_url(const std::string& url) = 0;
};

}  // namespace quillmar::desktop
