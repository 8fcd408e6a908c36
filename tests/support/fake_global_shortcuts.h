// The system's side of global shortcuts: a key another program holds is refused, any other is
// grabbed (again, too: the system does not count), and a grabbed key's press or release goes
// to the one key handler. Every call prints {"os":"register"|"unregister","accelerator":TEXT}
// and is recorded as "os.register TEXT" / "os.unregister TEXT".
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "call_log.h"
#include "desktop/global_shortcuts.h"

namespace quillmar::testing {

class FakeGlobalShortcuts final : public desktop::GlobalShortcuts {
 public:
  explicit FakeGlobalShortcuts(CallLog& log) : log_(log) {}
  void set_key_handler(desktop::ShortcutKeyHandler handler) override;
  Status register_shortcut(const desktop::Accelerator& accelerator) override;
  Status unregister_shortcut(const desktop::Accelerator& accelerator) override;
  // Another program holds the key from now on: registering it is refused.
  void hold_elsewhere(const std::string& accelerator);
  // The key's press or release to the key handler, as its grab reports it; false when the key
  // is not grabbed.
  bool fire(const std::string& accelerator, desktop::ShortcutEvent event);
  bool is_registered(const std::string& accelerator);
  // The texts registered now, sorted.
  std::vector<std::string> registered_texts();

 private:
  void record(const std::string& kind, const std::string& accelerator);
  CallLog& log_;
  std::mutex shortcuts_mutex_;  // guards the fields below
  desktop::ShortcutKeyHandler key_handler_;
  std::set<desktop::Accelerator> held_elsewhere_;
  std::set<desktop::Accelerator> grabbed_;  // by key identity, with the text it was grabbed as
};

}  // namespace quillmar::testing
