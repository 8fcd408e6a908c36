// The system clipboard. On X11 the text lasts while this process runs.
#pragma once

#include "desktop/clipboard.h"
#include "desktop/qt/main_thread.h"

namespace quillmar::desktop::qt {

class QtClipboard final : public Clipboard {
 public:
  explicit QtClipboard(MainThread& main) : main_(main) {}
  Status write_text(const std::string& text) override;

 private:
  MainThread& main_;
};

}  // namespace quillmar::desktop::qt
