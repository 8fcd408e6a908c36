// The update source over the desktop's update installer: it keeps the update the last
// successful check found, which is what an install installs.
#pragma once

#include <chrono>
#include <optional>

#include "base/guarded.h"
#include "desktop/update_installer.h"
#include "shell/updates/update_source.h"
#include "shell/updates/updater_config.h"

namespace quillmar::shell::updates {

// Every request of the installer gets this long.
inline constexpr std::chrono::seconds installer_time_limit{30};

class InstallerUpdateSource final : public UpdateSource {
 public:
  // `installer` lives as long as the application.
  InstallerUpdateSource(desktop::UpdateInstaller& installer, UpdaterConfig config);

  // A failed check leaves the cached update as it was; finding none empties it.
  CheckOutcome check() override;
  // Installs a copy of the cached update; false when there is none.
  bool install() override;

 private:
  desktop::UpdateInstaller& installer_;
  const UpdaterConfig config_;
  // The cached update; locked only to copy or replace it, never across an installer call.
  Guarded<std::optional<desktop::AvailableUpdate>> cached_update_;
};

}  // namespace quillmar::shell::updates
