// Opens links with the desktop's default handler: `xdg-open URL`, started directly (no shell),
// so the address is one argument whatever it contains.
#pragma once

#include "desktop/opener.h"

namespace quillmar::desktop::qt {

class XdgOpener final : public Opener {
 public:
  Status open_url(const std::string& url) override;
};

}  // namespace quillmar::desktop::qt
