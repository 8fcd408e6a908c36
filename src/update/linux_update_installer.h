// The update installer for Linux: fetches the manifest, offers only a strictly newer version,
// and installs it by downloading its archive, verifying the signature before a byte of it is
// unpacked, and switching the installed layout's `current` to it.
#pragma once

#include <optional>
#include <string>

#include "desktop/http_client.h"
#include "desktop/update_installer.h"
#include "update/installed_layout.h"

namespace quillmar::update {

inline constexpr std::string_view not_installed_text =
    "not running from an installed copy: there is nothing to replace";

class LinuxUpdateInstaller final : public desktop::UpdateInstaller {
 public:
  // `layout`: the installed layout the program runs from; without one, checks still work and
  // every install fails.
  LinuxUpdateInstaller(desktop::HttpClient& http, std::string running_version,
                       std::optional<InstalledLayout> layout);

  Result<std::optional<desktop::AvailableUpdate>> check(
      const desktop::UpdateCheckRequest& request) override;
  Status install(const desktop::AvailableUpdate& update) override;

 private:
  Result<std::string> fetch(const std::string& url, std::chrono::seconds time_limit,
                            std::string_view what);
  Status check_newer(std::string_view version) const;

  desktop::HttpClient& http_;
  std::string running_version_;
  std::optional<InstalledLayout> layout_;
};

}  // namespace quillmar::update
