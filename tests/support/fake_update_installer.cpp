/*
 * Plays an update installer from a script without fetching or installing anything. The answer
 * methods store an outcome, and check and install read it later under the same mutex, so the
 * script can change while another thread is asking. Both write the call down before deciding its
 * outcome, so refused calls show up in the history too.
 */
#include "fake_update_installer.h"

#include <utility>

namespace quillmar::testing {

void FakeUpdateInstaller::answer_checks_available(std::string version) {
  std::lock_guard lock(script_mutex_);
  check_answer_ = CheckAnswer::Available;
  offered_version_ = std::move(version);
}

void FakeUpdateInstaller::answer_checks_up_to_date() {
  std::lock_guard lock(script_mutex_);
  check_answer_ = CheckAnswer::UpToDate;
}

void FakeUpdateInstaller::answer_checks_failed() {
  std::lock_guard lock(script_mutex_);
  check_answer_ = CheckAnswer::Failed;
}

void FakeUpdateInstaller::answer_installs(bool ok) {
  std::lock_guard lock(script_mutex_);
  install_ok_ = ok;
}

// Returns a copy made under the lock, so the caller can walk it while further checks are added.
std::vector<desktop::UpdateCheckRequest> FakeUpdateInstaller::checks() const {
  std::lock_guard lock(script_mutex_);
  return checks_;
}

std::vector<std::string> FakeUpdateInstaller::installs() const {
  std::lock_guard lock(script_mutex_);
  return installs_;
}

Result<std::optional<desktop::AvailableUpdate>> FakeUpdateInstaller::check(
    const desktop::UpdateCheckRequest& request) {
  std::lock_guard lock(script_mutex_);
  checks_.push_back(request);
  // Matches only at position 0 and is case-sensitive; a refused endpoint gets this error whatever
  // answer is scripted.
  if (request.endpoint.rfind("https://", 0) != 0) return error("the endpoint is not https");
  switch (check_answer_) {
    case CheckAnswer::Available: {
      desktop::AvailableUpdate update;
      update.version = offered_version_;
      update.archive_url = "https://updates.invalid/quillmar-" + offered_version_ + ".tar.gz";
      update.signature = "signature of " + offered_version_;
      // The key and time limit come from the request, so a test can see them carried through to
      // install.
      update.pubkey = request.pubkey;
      update.time_limit = request.time_limit;
      return std::optional<desktop::AvailableUpdate>(std::move(update));
    }
    // Success with an empty optional means no update, as distinct from an error.
    case CheckAnswer::UpToDate: return std::optional<desktop::AvailableUpdate>();
    case CheckAnswer::Failed: break;
  }
  return error("the manifest could not be fetched");
}

Status FakeUpdateInstaller::install(const desktop::AvailableUpdate& update) {
  std::lock_guard lock(script_mutex_);
  installs_.push_back(update.version);
  if (!install_ok_) return error("the update could not be installed");
  return {};
}

}  // namespace quillmar::testing
