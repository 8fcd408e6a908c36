/*
 * Packs a launch's arguments and working directory into one byte string, and unpacks it from bytes
 * that may have arrived only in part. The decoder keeps no state between calls and starts from the
 * first byte, so it needs everything received so far. It writes its output only when the message
 * is complete.
 */
#include "desktop/qt/launch_message.h"

#include <QtEndian>

#include <algorithm>

namespace quillmar::desktop::qt {

namespace {

constexpr char magic[4] = {'Q', 'L', 'M', '1'};
constexpr quint32 max_args = 4096;

void put_u32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToBigEndian(value, bytes);
  out.append(bytes, 4);
}

void put_text(QByteArray& out, const std::string& text) {
  put_u32(out, static_cast<quint32>(text.size()));
  out.append(text.data(), static_cast<qsizetype>(text.size()));
}

// Holds a reference, so the bytes must outlive it. Each read compares its need with what is left
// before moving, so at_ never passes the end and a failed read moves nothing.
class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}
  bool u32(quint32& value) {
    if (bytes_.size() - at_ < 4) return false;
    value = qFromBigEndian<quint32>(bytes_.constData() + at_);
    at_ += 4;
    return true;
  }
  bool text(quint32 length, std::string& out) {
    if (bytes_.size() - at_ < static_cast<qsizetype>(length)) return false;
    out.assign(bytes_.constData() + at_, length);
    at_ += length;
    return true;
  }
  qsizetype remaining() const { return bytes_.size() - at_; }

 private:
  const QByteArray& bytes_;
  qsizetype at_ = 0;
};

}  // namespace

QByteArray encode_launch_message(const LaunchMessage& message) {
  QByteArray out(magic, 4);
  put_u32(out, static_cast<quint32>(message.args.size()));
  for (const auto& arg : message.args) put_text(out, arg);
  put_text(out, message.cwd);
  return out;
}

DecodeStatus decode_launch_message(const QByteArray& bytes, LaunchMessage& out) {
  if (bytes.size() > max_launch_message_bytes) return DecodeStatus::Invalid;
  // Compares only as much of the mark as has arrived: "QL" is Incomplete, while "QX" is Invalid at
  // once.
  qsizetype head = std::min<qsizetype>(bytes.size(), 4);
  if (QByteArray(magic, head) != bytes.left(head)) return DecodeStatus::Invalid;
  if (bytes.size() < 4) return DecodeStatus::Incomplete;
  const QByteArray body = bytes.mid(4);
  Reader reader(body);
  quint32 count = 0;
  if (!reader.u32(count)) return DecodeStatus::Incomplete;
  if (count > max_args) return DecodeStatus::Invalid;
  LaunchMessage message;
  // One round more than count, as the working directory has the same layout as an argument: with
  // count 2, rounds 0 and 1 read arguments and round 2 the directory.
  for (quint32 i = 0; i <= count; ++i) {
    quint32 length = 0;
    if (!reader.u32(length)) return DecodeStatus::Incomplete;
    // Tested before reading the text, or an impossible length would be reported as Incomplete.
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

}  // namespace quillmar::desktop::qt
