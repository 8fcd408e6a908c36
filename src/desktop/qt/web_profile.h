// The popover's web profile: the page's storage under the application data directory (its
// local storage survives restarts), or in memory when there is no usable directory; no HTTP
// disk cache, the `app` scheme installed, and only the web features the page uses.
#pragma once

#include "desktop/app_context.h"

class QObject;
class QWebEngineProfile;

namespace quillmar::desktop::qt {

QWebEngineProfile* make_popover_profile(const AppContext& context, bool bench_floor,
                                        QObject* parent);

}  // namespace quillmar::desktop::qt
