/*
 * Keeps each URL in `opened` and reports success every time.
 */
#include "fake_opener.h"

namespace quillmar::testing {

Status FakeOpener::open_url(const std::string& url) {
  opened.push_back(url);
  return {};
}

}  // namespace quillmar::testing
