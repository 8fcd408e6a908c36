// What the app asked of the fake desktop, in order ("add_clipboard", "window.show",
// "os.register Alt+Shift+D", ...), and where the lines the desktop prints go.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quillmar::testing {

// Where the desktop's observable output goes: one JSON line each.
using OutputSink = std::function<void(const std::string& line)>;

class CallLog {
 public:
  void record(std::string call);
  std::vector<std::string> calls() const;
  void set_output(OutputSink sink);
  // Hands one JSON line to the output sink (the driver prints it), outside the lock: the sink
  // may look at the app from another thread.
  void print(const std::string& line);

 private:
  mutable std::mutex log_mutex_;  // guards calls_ and sink_
  std::vector<std::string> calls_;
  OutputSink sink_;
};

}  // namespace quillmar::testing
