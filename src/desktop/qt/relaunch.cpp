/*
 * Reads the running program's path from procfs and launches a given program through QProcess; a
 * failure comes back as an empty string from the first and an error from the second.
 */
#include "desktop/qt/relaunch.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>

namespace quillmar::desktop::qt {

std::string running_executable() {
  std::error_code failed;
  auto path = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::string() : path.string();
}

Status start_detached(const std::string& program) {
  if (program.empty()) return error("no program to start");
  if (!QProcess::startDetached(QString::fromStdString(program), QStringList())) {
    return error("could not start " + program);
  }
  return {};
}

}  // namespace quillmar::desktop::qt
