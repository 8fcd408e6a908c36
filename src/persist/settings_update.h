// The read-modify-write of settings.json that every writer of a setting goes through.
#pragma once

#include <filesystem>
#include <functional>

#include "base/result.h"
#include "desktop/app.h"
#include "persist/settings.h"

namespace quillmar::persist {

using SettingsChange = std::function<void(Settings&)>;

// Loads (a damaged file is set aside and the defaults are changed instead), applies `change` and
// writes the whole record back; the write's error is the result. The caller holds PersistLock.
Status change_settings(const std::filesystem::path& dir, const SettingsChange& change);

// Resolves the data directory ("unknown path" without one, nothing touched) and holds PersistLock
// across change_settings.
Status update_settings(desktop::App& app, const SettingsChange& change);

}  // namespace quillmar::persist
