#pragma once

#include <string>

#include "desktop/result.h"

namespace quillmar::desktop {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual Status write_text(const std::string& text) = 0;
};

}  // namespace quillmar::desktop
