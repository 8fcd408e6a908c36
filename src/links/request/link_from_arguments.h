// A command line (the words after the program name) as a request: open, roll WORDS...,
// favorite WORDS..., or one link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "links/request/link_request.h"

namespace quillmar::links {

inline constexpr std::size_t most_arguments = 32;
inline constexpr std::size_t longest_command_line = 1024;  // bytes over all arguments

// No request when nothing but "-psn_" arguments (or nothing at all) was given.
std::optional<LinkRequest> link_from_arguments(const std::vector<std::string>& arguments);

// The arguments after the first, joined with single spaces; empty when there are none.
std::string join_arguments(const std::vector<std::string>& arguments);

// The length a command-line request travels with: every argument's bytes, skipped "-psn_"
// ones included, joining spaces not counted.
std::uint64_t arguments_byte_length(const std::vector<std::string>& arguments);

// The arguments with ill-formed UTF-8 replaced by U+FFFD, as the request parsers expect.
std::vector<std::string> repaired_arguments(const std::vector<std::string>& arguments);

}  // namespace quillmar::links
