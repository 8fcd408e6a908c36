// One running instance per user. The first launch listens on a local socket in a private
// runtime directory, named after the application identifier; a later launch sends it its
// arguments (program path first) and working directory and ends with status 0, before any
// window or tray icon exists. A QLockFile keeps two simultaneous first launches from both
// listening; a socket left by a killed instance is taken over.
#pragma once

#include <QLocalServer>
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"

namespace quillmar::desktop::qt {

class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  // Runs on the main thread with a later launch's arguments and working directory.
  using Handler = std::function<void(std::vector<std::string> args, std::string cwd)>;

  // Becomes this user's instance, or forwards this launch and ends the process.
  static Result<std::unique_ptr<SingleInstance>> claim(const std::string& identifier,
                                                       const std::vector<std::string>& args,
                                                       Handler handler);
  ~SingleInstance() override;

  // Stops listening and removes the socket (before a restart launches the next instance).
  void close();

 private:
  explicit SingleInstance(Handler handler);
  void accept();

  QLocalServer server_;
  Handler handler_;
};

}  // namespace quillmar::desktop::qt
