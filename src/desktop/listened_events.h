// The events one page load listens to. Each new document starts with none; main thread only.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace quillmar::desktop {

class ListenedEvents {
 public:
  void listen(const std::string& event) { events_.insert(event); }
  void unlisten(const std::string& event) { events_.erase(event); }
  bool listens(std::string_view event) const { return events_.find(event) != events_.end(); }
  void clear() { events_.clear(); }

 private:
  std::set<std::string, std::less<>> events_;
};

}  // namespace quillmar::desktop
