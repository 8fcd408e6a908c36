// Driver controls over the update installer's answers; the real update source runs over them.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fake_desktop.h"

namespace quillmar::driver {

// None when `key` is not "updateInstaller"; else the line to print (empty for none).
//   {"updateInstaller":{"check":{"available":"1.0.2"}}}   every later check offers 1.0.2
//   {"updateInstaller":{"check":"up_to_date"}}             ... finds nothing newer
//   {"updateInstaller":{"check":"failed"}}                 ... fails (so do checks until set)
//   {"updateInstaller":{"install":"ok"}}                   every later install works
//   {"updateInstaller":{"install":"failed"}}               ... fails (so do installs until set)
// A restart the program asks for prints {"app":"restart"} after the exit run event.
std::optional<std::string> apply_update_control(testing::FakeDesktop& desktop,
                                                const std::string& key,
                                                const nlohmann::json& value);

}  // namespace quillmar::driver
