#include "app/save_allow_links_command.h"

#include "links/request/link_handling.h"
#include "persist/settings_update.h"

namespace quillmar::app {

desktop::Reply save_allow_links(desktop::App& app, bool allowed) {
  // Links is released before PersistLock is taken: the two are never held together here.
  links::lock_links(app)->allow_links = allowed;
  auto written =
      persist::update_settings(app, [&](persist::Settings& s) { s.allow_links = allowed; });
  if (!written) return desktop::Reply::error(written.error());
  return desktop::Reply::null();
}

}  // namespace quillmar::app
