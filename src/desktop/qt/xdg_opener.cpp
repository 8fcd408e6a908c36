/*
 * Starts `xdg-open` detached and reports only whether it started, not whether the link was opened.
 */
#include "desktop/qt/xdg_opener.h"

#include <QProcess>
#include <QStringList>

namespace quillmar::desktop::qt {

Status XdgOpener::open_url(const std::string& url) {
  if (!QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(url)})) {
    return error("could not start xdg-open");
  }
  return {};
}

}  // namespace quillmar::desktop::qt
