/*
 * Joins the update steps: check() downloads and parses the manifest and returns what install()
 * later needs, and install() turns that into a switched version. Both download through fetch(),
 * which turns transport failures and unexpected statuses into errors prefixed with what was being
 * fetched. install() repeats the version comparison itself, so it does not depend on check()
 * having run first.
 */
#include "update/linux_update_installer.h"

#include <algorithm>
#include <utility>

#include "update/install_version.h"
#include "update/semantic_version.h"
#include "update/update_manifest.h"
#include "update/update_signature.h"

namespace quillmar::update {

LinuxUpdateInstaller::LinuxUpdateInstaller(desktop::HttpClient& http, std::string running_version,
                                           std::optional<InstalledLayout> layout)
    : http_(http), running_version_(std::move(running_version)), layout_(std::move(layout)) {}

Result<std::string> LinuxUpdateInstaller::fetch(const std::string& url,
                                                std::chrono::seconds time_limit,
                                                std::string_view what) {
  if (!is_https_url(url)) return error(std::string(what) + ": not an https address");
  if (time_limit <= std::chrono::seconds::zero()) return error("no time left for the request");
  desktop::HttpRequest request;
  request.url = url;
  request.total_timeout = time_limit;
  // Each phase's timeout is capped by the whole limit: with 3 seconds left, a longer one drops to
  // 3 and a shorter one stays.
  request.resolve_timeout =
      std::min<std::chrono::milliseconds>(request.resolve_timeout, time_limit);
  request.connect_timeout =
      std::min<std::chrono::milliseconds>(request.connect_timeout, time_limit);
  auto response = http_.send(request);
  if (!response) return error(std::string(what) + ": " + response.error());
  // Only 200 is accepted, so another success status such as 206 is an error too.
  if (response->status != 200) {
    return error(std::string(what) + ": answered " + std::to_string(response->status));
  }
  return std::move(response->body);
}

Status LinuxUpdateInstaller::check_newer(std::string_view version) const {
  auto running = parse_semantic_version(running_version_);
  if (!running) return error("the running version: " + running.error());
  auto offered = parse_semantic_version(version);
  if (!offered) return error(offered.error());
  // Equal precedence is refused as well, so a build that differs only in its metadata cannot be
  // installed over the running one.
  if (compare_precedence(*offered, *running) <= 0) return error("not newer than the running one");
  return {};
}

Result<std::optional<desktop::AvailableUpdate>> LinuxUpdateInstaller::check(
    const desktop::UpdateCheckRequest& request) {
  // Parsed before the download, so an unreadable running version fails without a request.
  auto running = parse_semantic_version(running_version_);
  if (!running) return error("the running version: " + running.error());
  auto body = fetch(request.endpoint, request.time_limit, "the update manifest");
  if (!body) return error(body.error());
  auto manifest = parse_update_manifest(*body);
  if (!manifest) return error(manifest.error());
  if (compare_precedence(manifest->parsed, *running) <= 0) {
    // An empty optional means the check worked and found nothing newer; errors take the other
    // path.
    return std::optional<desktop::AvailableUpdate>();
  }
  // The key and the time limit travel with the offer, so the archive download gets the full limit
  // again, not what the manifest left of it.
  return std::optional<desktop::AvailableUpdate>(
      desktop::AvailableUpdate{manifest->version, manifest->archive_url, manifest->signature,
                               request.pubkey, request.time_limit});
}

Status LinuxUpdateInstaller::install(const desktop::AvailableUpdate& update) {
  if (!layout_) return error(std::string(not_installed_text));
  if (auto newer = check_newer(update.version); !newer) return newer;
  auto archive = fetch(update.archive_url, update.time_limit, "the update archive");
  if (!archive) return error(archive.error());
  // The downloaded bytes and the offered version are checked together, and this must stay ahead of
  // install_version(), which does no signature check.
  if (auto genuine =
          verify_update_archive(update.pubkey, update.signature, *archive, update.version);
      !genuine) {
    return genuine;
  }
  return install_version(*layout_, update.version, *archive);
}

}  // namespace quillmar::update
