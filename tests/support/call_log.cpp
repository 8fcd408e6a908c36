/*
 * Guards the recorded calls and the sink with one mutex; calls() returns a copy, so a test can
 * read it while other threads keep recording.
 */
#include "call_log.h"

namespace quillmar::testing {

void CallLog::record(std::string call) {
  std::lock_guard lock(log_mutex_);
  calls_.push_back(std::move(call));
}

std::vector<std::string> CallLog::calls() const {
  std::lock_guard lock(log_mutex_);
  return calls_;
}

void CallLog::set_output(OutputSink sink) {
  std::lock_guard lock(log_mutex_);
  sink_ = std::move(sink);
}

void CallLog::print(const std::string& line) {
  OutputSink sink;
  {
    std::lock_guard lock(log_mutex_);
    sink = sink_;
  }
  if (sink) sink(line);
}

}  // namespace quillmar::testing
