// Opening links: every URL the app opened, in order; none is opened for real.
#pragma once

#include <string>
#include <vector>

#include "desktop/opener.h"

namespace quillmar::testing {

class FakeOpener final : public desktop::Opener {
 public:
  Status open_url(const std::string& url) override;
  std::vector<std::string> opened;
};

}  // namespace quillmar::testing
