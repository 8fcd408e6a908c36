// The compiled updater configuration: where the manifest lives and which key verifies updates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quillmar::shell::updates {

struct UpdaterConfig {
  std::string endpoint;
  std::string pubkey;
  std::optional<std::string> override_text;  // only reported by app_info
};

// Strict reading: a missing or repeated key, a wrong type, malformed JSON or trailing text refuse.
Result<UpdaterConfig> parse_updater_config(std::string_view text);

// Reads the compiled text; an invalid one ends the process.
UpdaterConfig load_updater_config();

}  // namespace quillmar::shell::updates
