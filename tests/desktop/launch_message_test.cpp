// The bytes a later launch hands the running instance: what round-trips, and what is refused.
#include "desktop/launch_message.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quillmar {
namespace {

using desktop::DecodeStatus;
using desktop::LaunchMessage;

// Four bytes, most significant first: u32(1) is 00 00 00 01. The shift counter is signed so that
// it can go below zero and end the loop.
std::string u32(std::uint32_t value) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
  return out;
}

TEST(LaunchMessage, RoundTrips) {
  const LaunchMessage cases[] = {
      {{"/usr/bin/quillmar", "--roll", "2d6", "arg with space"}, "/home/me"},
      {{}, ""},
      {{"", ""}, "/"},
      {{std::string("nul\0inside", 10), "d20 → 17", "\xff\xfe"}, "/tmp/ü"},
  };
  for (const auto& message : cases) {
    std::string bytes = desktop::encode_launch_message(message);
    LaunchMessage decoded;
    ASSERT_EQ(desktop::decode_launch_message(bytes, decoded), DecodeStatus::Complete);
    EXPECT_EQ(decoded, message);
  }
}

TEST(LaunchMessage, LayoutIsBigEndianLengthsAfterTheMagic) {
  // After the magic comes the number of arguments, then each argument as length and bytes, then
  // the second field in the same form.
  EXPECT_EQ(desktop::encode_launch_message({{"ab"}, "/"}),
            "QLM1" + u32(1) + u32(2) + "ab" + u32(1) + "/");
}

// Every proper prefix of a message may still grow into it; nothing is written meanwhile.
TEST(LaunchMessage, ATruncatedMessageIsIncomplete) {
  std::string bytes = desktop::encode_launch_message({{"quillmar", "--roll", "d20"}, "/home"});
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // Filled beforehand so that a partial decode writing into it would be noticed.
    LaunchMessage out{{"untouched"}, "untouched"};
    EXPECT_EQ(desktop::decode_launch_message(std::string_view(bytes).substr(0, length), out),
              DecodeStatus::Incomplete)
        << length;
    EXPECT_EQ(out, (LaunchMessage{{"untouched"}, "untouched"}));
  }
}

// Input that can no longer become a valid message must be refused at once; answering Incomplete
// would leave the reader waiting for more. "QLX" already differs at its third byte, and 4097
// arguments or a length above a megabyte are refused from the number alone, before the bytes
// follow. The last case is 4 + 4 + 4 header bytes plus a full megabyte, 12 bytes over the limit.
TEST(LaunchMessage, GarbageAndOversizedInputIsInvalid) {
  std::string valid = desktop::encode_launch_message({{"a"}, "/"});
  const std::pair<const char*, std::string> cases[] = {
      {"wrong magic", "QLM2" + u32(0) + u32(0)},
      {"wrong first byte", "X"},
      {"wrong magic so far", "QLX"},
      {"text", "hello, running instance"},
      {"a byte after the end", valid + "x"},
      {"too many arguments", "QLM1" + u32(4097)},
      {"an argument longer than a message", "QLM1" + u32(1) + u32((1u << 20) + 1)},
      {"a length near 4 GiB", "QLM1" + u32(0) + u32(0xffffffff)},
      {"more than a megabyte", "QLM1" + u32(0) + u32(1u << 20) + std::string(1u << 20, 'a')},
  };
  for (const auto& [label, bytes] : cases) {
    LaunchMessage out;
    EXPECT_EQ(desktop::decode_launch_message(bytes, out), DecodeStatus::Invalid) << label;
  }
}

// Accepts exactly the limits that the invalid cases above step over: 4096 arguments, and a message
// of 1048576 bytes.
TEST(LaunchMessage, TheMostArgumentsAndTheLongestArgumentFit) {
  LaunchMessage many{std::vector<std::string>(4096, "x"), "/"};
  LaunchMessage out;
  EXPECT_EQ(desktop::decode_launch_message(desktop::encode_launch_message(many), out),
            DecodeStatus::Complete);
  EXPECT_EQ(out.args.size(), 4096u);

  // The whole message, its header included, is at most a megabyte.
  LaunchMessage longest{{std::string((1u << 20) - 16, 'a')}, ""};
  EXPECT_EQ(desktop::encode_launch_message(longest).size(), std::size_t{1} << 20);
  EXPECT_EQ(desktop::decode_launch_message(desktop::encode_launch_message(longest), out),
            DecodeStatus::Complete);
}

}  // namespace
}  // namespace quillmar
