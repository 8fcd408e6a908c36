// The bytes a later launch sends to the running instance: "QLM1", the argument count, each
// argument and then the working directory, every length a big-endian u32 before its bytes.
#pragma once

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

namespace quillmar::desktop::qt {

inline constexpr qsizetype max_launch_message_bytes = 1 << 20;

struct LaunchMessage {
  std::vector<std::string> args;
  std::string cwd;
};

QByteArray encode_launch_message(const LaunchMessage& message);

enum class DecodeStatus { Incomplete, Invalid, Complete };
// Incomplete while more bytes may follow; Invalid for anything not in the format or too large.
DecodeStatus decode_launch_message(const QByteArray& bytes, LaunchMessage& out);

}  // namespace quillmar::desktop::qt
