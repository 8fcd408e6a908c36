/*
 * Lets callers put text on the clipboard and learn of failure.
 */
#pragma once

#include <string>

#include "base/result.h"

namespace quillmar::desktop {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual Status write_text(const std::string& text) = 0;
};

}  // namespace quillmar::desktop
