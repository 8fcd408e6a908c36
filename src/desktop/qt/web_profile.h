// The popover's web profile: persistent storage under the application data directory (the
// page's local storage survives restarts), no HTTP disk cache, the `app` scheme installed,
// and only the web features the page uses.
#pragma once

#include <string>

#include "desktop/app_context.h"

class QObject;
class QWebEngineProfile;

namespace quillmar::desktop::qt {

// $XDG_DATA_HOME/<identifier>, or ~/.local/share/<identifier> when that is unset.
std::string application_data_dir(const std::string& identifier);

QWebEngineProfile* make_popover_profile(const AppContext& context, bool bench_floor,
                                        QObject* parent);

}  // namespace quillmar::desktop::qt
