// The minisign format (Ed25519 through libsodium): public-key files, signature files and their
// verification. Only "Ed" keys exist; signatures are "Ed" (over the data itself, the legacy
// form) or "ED" (over the data's BLAKE2b-512 hash, what minisign writes by default).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quillmar::update {

using MinisignKeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;  // "ED"
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // the text after "trusted comment: "
  std::array<std::uint8_t, 64> global_signature{};
};

// A public-key file: an "untrusted comment: " line, then the Base64 key line.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view file_text);
// The same file, itself written in Base64 (how the build setting carries it).
Result<MinisignPublicKey> parse_minisign_public_key_base64(std::string_view base64_text);

// A signature file: untrusted comment, signature line, trusted comment, global signature line.
Result<MinisignSignature> parse_minisign_signature(std::string_view file_text);

// The key id must be the key's, the signature must cover `data`, and the global signature must
// cover the signature and the trusted comment.
Status verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                       std::string_view data);

}  // namespace quillmar::update
