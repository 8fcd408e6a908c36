// Link handling's state: favourite names, throttle instants, the held request, readiness.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/clock.h"
#include "desktop/guarded.h"

namespace quillmar::links {

struct LinksData {
  std::vector<std::pair<std::string, std::string>> favorites;  // id, name
  std::optional<desktop::Instant> last_link_at;
  std::optional<desktop::Instant> last_open_at;
  bool ready = false;
  bool allow_links = true;
};

struct Links : desktop::Guarded<LinksData> {
  static constexpr std::string_view state_name = "quillmar_lib::links::Links";
};

}  // namespace quillmar::links
