/*
 * Each write replaces the text before it; no history is kept.
 */
#include "fake_clipboard.h"

namespace quillmar::testing {

Status FakeClipboard::write_text(const std::string& written) {
  text = written;
  return {};
}

}  // namespace quillmar::testing
