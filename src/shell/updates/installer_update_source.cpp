/*
 * Tests the configured endpoint, asks the installer for an update and keeps what it finds for a
 * later install. Installing makes no check of its own, so it depends on an earlier check having
 * filled the cache.
 */
#include "shell/updates/installer_update_source.h"

#include <utility>

namespace quillmar::shell::updates {

namespace {

// Scheme "://" authority, with a scheme of letters, digits, "+", "-" and "." after a letter.
bool parses_as_url(std::string_view text) {
  auto colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  auto scheme = text.substr(0, colon);
  auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!is_alpha(scheme.front())) return false;
  for (char c : scheme) {
    bool digit = c >= '0' && c <= '9';
    if (!is_alpha(c) && !digit && c != '+' && c != '-' && c != '.') return false;
  }
  auto rest = text.substr(colon + 3);
  auto authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty()) return false;
  for (char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // refused as below 0x20.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

InstallerUpdateSource::InstallerUpdateSource(desktop::UpdateInstaller& installer,
                                             UpdaterConfig config)
    : installer_(installer), config_(std::move(config)) {}

CheckOutcome InstallerUpdateSource::check() {
  if (!parses_as_url(config_.endpoint)) return CheckOutcome::failed();
  desktop::UpdateCheckRequest request{config_.endpoint, config_.pubkey, installer_time_limit};
  auto found = installer_.check(request);
  if (!found) return CheckOutcome::failed();
  if (!*found) {
    cached_update_.lock()->reset();
    return CheckOutcome::up_to_date();
  }
  // Copied before the next line moves the update into the cache, because the outcome still needs
  // the version.
  std::string version = (*found)->version;
  *cached_update_.lock() = std::move(**found);
  return CheckOutcome::available(std::move(version));
}

bool InstallerUpdateSource::install() {
  std::optional<desktop::AvailableUpdate> update = *cached_update_.lock();
  if (!update) return false;
  return installer_.install(*update).ok();
}

}  // namespace quillmar::shell::updates
