// An update installer whose answers a test or the driver sets: every check gives the last
// answer set (failed until one is), every install the last outcome set (failed until one is).
// Like the real one it refuses an endpoint that is not https.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "desktop/update_installer.h"

namespace quillmar::testing {

class FakeUpdateInstaller final : public desktop::UpdateInstaller {
 public:
  enum class CheckAnswer { Available, UpToDate, Failed };

  void answer_checks_available(std::string version);
  void answer_checks_up_to_date();
  void answer_checks_failed();
  void answer_installs(bool ok);

  // What the checks were asked, and the versions installs were given, in order.
  std::vector<desktop::UpdateCheckRequest> checks() const;
  std::vector<std::string> installs() const;

  Result<std::optional<desktop::AvailableUpdate>> check(
      const desktop::UpdateCheckRequest& request) override;
  Status install(const desktop::AvailableUpdate& update) override;

 private:
  mutable std::mutex script_mutex_;  // guards every member below
  CheckAnswer check_answer_ = CheckAnswer::Failed;
  std::string offered_version_;
  bool install_ok_ = false;
  std::vector<desktop::UpdateCheckRequest> checks_;
  std::vector<std::string> installs_;
};

}  // namespace quillmar::testing
