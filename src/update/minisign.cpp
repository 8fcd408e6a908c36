/*
 * Parses minisign text files into fixed-size arrays and checks signatures with libsodium. Both
 * file kinds are split into lines, their comment prefixes are checked, and their Base64 lines must
 * decode to an exact length before fields are copied out by offset. Verification takes the parsed
 * structures and makes two checks with the same key: one for the data, one for the signature
 * together with its comment.
 */
#include "update/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/fatal.h"

namespace quillmar::update {

namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

void ensure_sodium() {
  // The static initialiser runs once, even with several threads. sodium_init() returns 1 when the
  // library was already started, so only a negative value is a failure.
  static const bool ready = sodium_init() >= 0;
  if (!ready) fatal("libsodium could not start");
}

// Strict Base64 (the standard alphabet, with padding) of exactly `size` bytes.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text, std::size_t size) {
  ensure_sodium();
  if (text.empty()) return std::nullopt;
  std::vector<std::uint8_t> bytes(text.size());  // at least what any valid text decodes to
  std::size_t length = 0;
  const char* end = nullptr;
  // Because `end` is passed, decoding can stop at a foreign character and still return 0.
  // Comparing `end` with the end of the text is what refuses trailing characters.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size() || length != size) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

// The file's lines; a final line break is allowed, and a carriage return before each break.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  // A final break adds no empty line: "a\nb\n" gives two lines. A blank line in the middle or an
  // extra one at the end does count, and so fails the callers' line counts.
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& to, const std::vector<std::uint8_t>& from,
               std::size_t offset) {
  // Does no bounds check: `from` must hold at least `offset` + N bytes, which the exact sizes
  // given to decode_base64() ensure.
  std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(offset), N, to.begin());
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view file_text) {
  auto lines = lines_of(file_text);
  if (lines.size() != 2 || !lines[0].starts_with(untrusted_prefix)) {
    return error("not a minisign public key");
  }
  // 42 bytes: two algorithm letters, the 8-byte key id from offset 2 and the 32-byte key from
  // offset 10.
  auto bytes = decode_base64(lines[1], 2 + 8 + 32);
  if (!bytes || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') return error("not a minisign public key");
  MinisignPublicKey key;
  copy_into(key.key_id, *bytes, 2);
  copy_into(key.key, *bytes, 10);
  return key;
}

Result<MinisignPublicKey> parse_minisign_public_key_base64(std::string_view base64_text) {
  ensure_sodium();
  if (base64_text.empty()) return error("not a minisign public key");
  std::vector<char> file(base64_text.size());
  std::size_t length = 0;
  const char* end = nullptr;
  // decode_base64() does not fit here because the length of the inner file is not known
  // beforehand; `length` then cuts the buffer to what was decoded.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(file.data()), file.size(),
                        base64_text.data(), base64_text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != base64_text.data() + base64_text.size()) {
    return error("not a minisign public key");
  }
  return parse_minisign_public_key(std::string_view(file.data(), length));
}

Result<MinisignSignature> parse_minisign_signature(std::string_view file_text) {
  auto lines = lines_of(file_text);
  if (lines.size() != 4 || !lines[0].starts_with(untrusted_prefix) ||
      !lines[2].starts_with(trusted_prefix)) {
    return error("not a minisign signature");
  }
  // 74 bytes: two letters, the key id at offset 2 and the 64-byte signature at offset 10. The
  // global signature line has no header, so it is copied from offset 0.
  auto signature_line = decode_base64(lines[1], 2 + 8 + 64);
  auto global_line = decode_base64(lines[3], 64);
  if (!signature_line || !global_line) return error("not a minisign signature");
  MinisignSignature signature;
  std::uint8_t first = (*signature_line)[0];
  std::uint8_t second = (*signature_line)[1];
  if (first != 'E' || (second != 'd' && second != 'D')) {
    return error("not a minisign signature");
  }
  signature.prehashed = second == 'D';
  copy_into(signature.key_id, *signature_line, 2);
  copy_into(signature.signature, *signature_line, 10);
  // Kept without its prefix and line ending, because verification signs over exactly this text.
  signature.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
  copy_into(signature.global_signature, *global_line, 0);
  return signature;
}

Status verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                       std::string_view data) {
  ensure_sodium();
  // The id only tells early that the wrong key is in use; the proof is in the signature checks
  // below.
  if (signature.key_id != key.key_id) return error("signed with another key");
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  int verified = -1;
  if (signature.prehashed) {
    // The hash is 64 bytes long, and the signature covers those bytes in place of the data. The
    // length must stay at the maximum, since BLAKE2b output differs with the requested length.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), bytes, data.size(), nullptr, 0);
    verified = crypto_sign_verify_detached(signature.signature.data(), hash.data(), hash.size(),
                                           key.key.data());
  } else {
    verified =
        crypto_sign_verify_detached(signature.signature.data(), bytes, data.size(), key.key.data());
  }
  if (verified != 0) return error("the signature does not match");
  // The signed message is the 64 raw signature bytes followed directly by the comment text, so a
  // 10-character comment gives 74 bytes. Until this check passes, the comment is unproven.
  std::string global(signature.signature.begin(), signature.signature.end());
  global += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(global.data()),
                                  global.size(), key.key.data()) != 0) {
    return error("the trusted comment's signature does not match");
  }
  return {};
}

}  // namespace quillmar::update
