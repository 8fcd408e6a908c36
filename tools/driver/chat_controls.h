// Driver controls over the keychain and the chat service's answers.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fake_desktop.h"

namespace quillmar::driver {

// None when `key` is not one of these controls; else the line to print (empty for none).
//   {"keychain":"fails"}   every keychain call fails from now on; {"keychain":"works"} again
//   {"chatReply":{"status":S}}   the next post is answered with status S (100..599); with
//                                "retryAfter":TEXT also a retry-after header
//   {"chatReply":"timeout"}      the next post gets no answer in time
// Answers queue up in order; a post with none queued gets 204.
std::optional<std::string> apply_chat_control(testing::FakeDesktop& desktop, const std::string& key,
                                              const nlohmann::json& value);

}  // namespace quillmar::driver
