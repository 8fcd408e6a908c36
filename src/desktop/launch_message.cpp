/*
 * Packs a launch's arguments and working directory into one byte string and unpacks it again.
 * Decoding starts from the first byte on every call and keeps no state, so a caller passes
 * everything gathered so far again after Incomplete. The result is built in a local message and
 * moved out only once the whole input has been checked.
 */
#include "desktop/launch_message.h"

#include <algorithm>
#include <cstdint>

namespace quillmar::desktop {

namespace {

constexpr std::string_view magic = "QLM1";
constexpr std::uint32_t max_args = 4096;

void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

void put_text(std::string& out, const std::string& text) {
  put_u32(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool u32(std::uint32_t& value) {
    if (remaining() < 4) return false;
    value = 0;
    // The unsigned cast stops bytes from 0x80 up from sign-extending over the higher bits; 00 00
    // 01 02 reads as 258.
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes_[at_ + i]);
    at_ += 4;
    return true;
  }
  bool text(std::uint32_t length, std::string& out) {
    if (remaining() < length) return false;
    out.assign(bytes_.substr(at_, length));
    at_ += length;
    return true;
  }
  std::size_t remaining() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::string encode_launch_message(const LaunchMessage& message) {
  std::string out(magic);
  put_u32(out, static_cast<std::uint32_t>(message.args.size()));
  for (const auto& arg : message.args) put_text(out, arg);
  put_text(out, message.cwd);
  return out;
}

DecodeStatus decode_launch_message(std::string_view bytes, LaunchMessage& out) {
  if (bytes.size() > max_launch_message_bytes) return DecodeStatus::Invalid;
  // Compares only what has arrived: "QL" may still become a message, "QX" is refused at once.
  std::size_t head = std::min(bytes.size(), magic.size());
  if (bytes.substr(0, head) != magic.substr(0, head)) return DecodeStatus::Invalid;
  if (bytes.size() < magic.size()) return DecodeStatus::Incomplete;
  Reader reader(bytes.substr(magic.size()));
  std::uint32_t count = 0;
  if (!reader.u32(count)) return DecodeStatus::Incomplete;
  if (count > max_args) return DecodeStatus::Invalid;
  LaunchMessage message;
  // Runs count + 1 times, since the working directory follows the arguments: with count 2, rounds
  // 0 and 1 are arguments and round 2 is the directory.
  for (std::uint32_t i = 0; i <= count; ++i) {
    std::uint32_t length = 0;
    if (!reader.u32(length)) return DecodeStatus::Incomplete;
    if (length > max_launch_message_bytes) return DecodeStatus::Invalid;
    std::string text;
    if (!reader.text(length, text)) return DecodeStatus::Incomplete;
    if (i < count) {
      message.args.push_back(std::move(text));
    } else {
      message.cwd = std::move(text);
    }
  }
  if (reader.remaining() != 0) return DecodeStatus::Invalid;
  out = std::move(message);
  return DecodeStatus::Complete;
}

}  // namespace quillmar::desktop
