// The window icon's compiled pictures are the repository's icon files.
#include "window_icon_png.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace quillmar::testing {
namespace {

// PNG stores its integers most significant byte first, so the bytes 00 00 01 00 read as 256. Each
// byte is widened before its shift, because a plain byte would be promoted to a signed int and
// lose its top bit at 24.
std::uint32_t big_endian(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

TEST(WindowIcon, TheCompiledPicturesAreTheRgbaPngsOfTheRepository) {
  struct Case {
    std::span<const std::uint8_t> png;
    std::uint32_t size;
    std::string file;
  };
  const Case cases[] = {
      {desktop::qt::window_icon_32_png, 32, "config/icons/32x32.png"},
      {desktop::qt::window_icon_256_png, 256, "config/icons/256x256.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto& png = c.png;
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. ASSERT ends the test on
    // anything shorter, so the fixed offsets below stay in range.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(big_endian(&png[16]), c.size);  // width
    EXPECT_EQ(big_endian(&png[20]), c.size);  // height
    EXPECT_EQ(png[25], 6);                    // RGBA

    std::ifstream file(QUILLMAR_SOURCE_DIR "/" + c.file, std::ios::binary);
    ASSERT_TRUE(file);
    // Stream-buffer iterators copy every byte, where formatted reading would skip white space.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(png.begin(), png.end()))
        << "the compiled window icon differs from " << c.file;
  }
}

}  // namespace
}  // namespace quillmar::testing
