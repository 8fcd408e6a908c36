// Standard base64 with padding, for raw bodies in the driver's JSON lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmar::driver {

std::string base64_encode(std::string_view bytes);
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace quillmar::driver
