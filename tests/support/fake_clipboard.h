// The clipboard: the last text written to it.
#pragma once

#include <optional>
#include <string>

#include "desktop/clipboard.h"

namespace quillmar::testing {

class FakeClipboard final : public desktop::Clipboard {
 public:
  Status write_text(const std::string& text) override;
  std::optional<std::string> text;
};

}  // namespace quillmar::testing
