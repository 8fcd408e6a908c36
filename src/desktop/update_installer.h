// Fetches the update manifest, downloads and verifies the signed archive, replaces the program.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "base/result.h"

namespace quillmar::desktop {

// What one check hands the installer: the manifest's only address, the key that must have
// signed the archive, and the limit for each of the installer's requests.
struct UpdateCheckRequest {
  std::string endpoint;
  std::string pubkey;  // Base64 of a minisign public-key file
  std::chrono::seconds time_limit{30};
};

// An update the manifest offers: everything the install needs, kept by the caller until then.
struct AvailableUpdate {
  std::string version;
  std::string archive_url;
  std::string signature;  // the minisign signature file's text
  std::string pubkey;     // the key of the check that found it
  std::chrono::seconds time_limit{30};
};

class UpdateInstaller {
 public:
  virtual ~UpdateInstaller() = default;
  // None when the manifest offers nothing newer than the running version; an error when it
  // cannot be fetched or read, or the endpoint is not https.
  virtual Result<std::optional<AvailableUpdate>> check(const UpdateCheckRequest& request) = 0;
  // Downloads, verifies and unpacks the update, then makes it the one `current` names.
  virtual Status install(const AvailableUpdate& update) = 0;
};

}  // namespace quillmar::desktop
