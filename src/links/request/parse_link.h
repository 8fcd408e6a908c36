// A link of the application's URL scheme: "quillmar://" and open, roll/EXPR or favorite/NAME.
#pragma once

#include <cstddef>
#include <string_view>

#include "links/request/link_rejection.h"
#include "links/request/link_request.h"

namespace quillmar::links {

inline constexpr std::size_t longest_link = 1024;  // bytes
inline constexpr std::string_view link_prefix = "quillmar://";

// An open, roll or favorite request, or the first reason that applies, checked in a fixed
// order: length, prefix (the only part compared without regard to case), visible ASCII,
// forbidden characters, then the action and its segments.
Refusable<LinkRequest> parse_link(std::string_view link);

}  // namespace quillmar::links
