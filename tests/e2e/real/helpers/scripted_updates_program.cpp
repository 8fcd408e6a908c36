// The real program with an update installer that needs no network: every check offers 1.0.2
// and every install succeeds without changing anything. What the restart after an install does
// is then the real desktop's own.
#include <optional>

#include "app/run.h"
#include "desktop/qt/process_environment.h"
#include "desktop/qt/qt_desktop.h"

namespace {

using quillmar::Result;
using quillmar::Status;
using quillmar::desktop::AvailableUpdate;
using quillmar::desktop::UpdateCheckRequest;

class AlwaysOfferingInstaller final : public quillmar::desktop::UpdateInstaller {
 public:
  Result<std::optional<AvailableUpdate>> check(const UpdateCheckRequest& request) override {
    AvailableUpdate update;
    update.version = "1.0.2";
    update.pubkey = request.pubkey;
    return std::optional<AvailableUpdate>(update);
  }
  Status install(const AvailableUpdate&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
  quillmar::desktop::qt::prepare_process_environment();
  quillmar::desktop::qt::QtDesktopOptions options;
  options.update_installer = std::make_unique<AlwaysOfferingInstaller>();
  quillmar::desktop::qt::QtDesktop shell(argc, argv, std::move(options));
  return quillmar::app::run(shell);
}
