// Where the update commands get updates from. Both operations block until they have an answer
// (the installer's requests have their own time limit), so callers run them off the main thread.
#pragma once

#include <string>

namespace quillmar::shell::updates {

struct CheckOutcome {
  enum class Kind { Available, UpToDate, Failed };
  Kind kind = Kind::Failed;
  std::string version;  // the offered version when available

  static CheckOutcome available(std::string version) {
    return {Kind::Available, std::move(version)};
  }
  static CheckOutcome up_to_date() { return {Kind::UpToDate, {}}; }
  static CheckOutcome failed() { return {Kind::Failed, {}}; }
};

// Held through a shared pointer: a command's task keeps it while it waits.
class UpdateSource {
 public:
  virtual ~UpdateSource() = default;
  virtual CheckOutcome check() = 0;
  // True when the update found by the last successful check was installed.
  virtual bool install() = 0;
};

}  // namespace quillmar::shell::updates
