// What makes an update archive genuine: a minisign signature by the compiled key whose trusted
// comment is exactly "quillmar <version>" for the version the manifest offers, so a signature
// made for one version never vouches for another.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace quillmar::update {

// The trusted comment an archive of `version` is signed with (minisign -t "quillmar 1.0.2").
std::string update_trusted_comment(std::string_view version);

// `pubkey_base64`: the build setting's form, Base64 of a minisign public-key file.
Status verify_update_archive(std::string_view pubkey_base64, std::string_view signature_text,
                             std::string_view archive, std::string_view version);

}  // namespace quillmar::update
