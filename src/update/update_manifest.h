// The update manifest the endpoint serves: one JSON object naming the newest version, where its
// archive is and the archive's minisign signature.
//
//   {"version":"1.0.2",
//    "archive":"https://updates.example/quillmar-1.0.2-linux-x86_64.tar.gz",
//    "signature":"untrusted comment: ...\n<signature line>\ntrusted comment:
//    quillmar 1.0.2\n<global signature line>\n"}
//
// All three keys are required strings; a repeated key, another type, malformed JSON or anything
// after the object refuses the manifest. Other keys are skipped.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "update/semantic_version.h"

namespace quillmar::update {

struct UpdateManifest {
  std::string version;      // as written: the version folder's name and the signed comment's
  SemanticVersion parsed;   // the same, for comparing
  std::string archive_url;  // https only
  std::string signature;    // the text of a .minisig file
};

Result<UpdateManifest> parse_update_manifest(std::string_view text);

// An https:// address with a host and no white space or control characters.
bool is_https_url(std::string_view url);

}  // namespace quillmar::update
