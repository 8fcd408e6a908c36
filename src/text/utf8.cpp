/*
 * Decodes UTF-8 strictly, one character at a time, and builds the counts and the control-character
 * search on that. The position moves only on success; the counts give up at a bad byte, while the
 * search steps over it.
 */
#include "text/utf8.h"

namespace quillmar::text {

std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (pos >= text.size()) return std::nullopt;
  unsigned char lead = byte(pos);
  std::size_t length;
  char32_t c;
  char32_t min;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // min is the smallest value that needs this length, so the check at the end refuses overlong
    // forms: C0 80 decodes to 0, below 0x80.
    length = 2, c = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  if (pos + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each following byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 = 0xE9.
    c = (c << 6) | (next & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  pos += length;
  return c;
}

std::optional<std::size_t> utf8_scalar_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    if (!decode_utf8(text, pos)) return std::nullopt;
  }
  return count;
}

std::optional<std::size_t> utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    auto c = decode_utf8(text, pos);
    if (!c) return std::nullopt;
    // Characters from U+10000 up take a surrogate pair in UTF-16.
    units += *c >= 0x10000 ? 2 : 1;
  }
  return units;
}

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool has_control_character(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    auto c = decode_utf8(text, pos);
    if (!c) {
      // A lone 0x85 byte is skipped here, whereas C2 85 decodes to U+0085 and is found.
      ++pos;
      continue;
    }
    if (is_control(*c)) return true;
  }
  return false;
}

}  // namespace quillmar::text
