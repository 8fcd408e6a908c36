// The bytes a later launch sends to the running instance: "QLM1", the argument count, each
// argument and then the working directory, every length a big-endian u32 before its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar::desktop {

inline constexpr std::size_t max_launch_message_bytes = 1 << 20;

struct LaunchMessage {
  std::vector<std::string> args;
  std::string cwd;

  bool operator==(const LaunchMessage&) const = default;
};

std::string encode_launch_message(const LaunchMessage& message);

enum class DecodeStatus { Incomplete, Invalid, Complete };
// Incomplete while more bytes may follow; Invalid for anything not in the format or too large.
// `out` is written only when Complete.
DecodeStatus decode_launch_message(std::string_view bytes, LaunchMessage& out);

}  // namespace quillmar::desktop
