/*
 * Checks an archive in a fixed order, returning at the first error: both texts are parsed, the
 * signature is verified over the archive, and last the trusted comment is compared with the one
 * for the offered version.
 */
#include "update/update_signature.h"

#include "update/minisign.h"

namespace quillmar::update {

// The comparison below is exact, so "1.0.2" must give "quillmar 1.0.2", with one space and nothing
// after it.
std::string update_trusted_comment(std::string_view version) {
  return "quillmar " + std::string(version);
}

Status verify_update_archive(std::string_view pubkey_base64, std::string_view signature_text,
                             std::string_view archive, std::string_view version) {
  auto key = parse_minisign_public_key_base64(pubkey_base64);
  if (!key) return error(key.error());
  auto signature = parse_minisign_signature(signature_text);
  if (!signature) return error(signature.error());
  if (auto verified = verify_minisign(*key, *signature, archive); !verified) return verified;
  // Checked only once the comment is known to be the signer's own.
  if (signature->trusted_comment != update_trusted_comment(version)) {
    return error("the signature is for another version");
  }
  return {};
}

}  // namespace quillmar::update
