// The update commands' state: the source, the version the last completed check offered, and
// whether this run installed an update.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "shell/updates/update_source.h"

namespace quillmar::shell::updates {

struct UpdateState {
  static constexpr std::string_view state_name = "quillmar_lib::shell::updates::UpdateState";

  explicit UpdateState(std::shared_ptr<UpdateSource> update_source)
      : source(std::move(update_source)) {}

  // None only in a build without an update installer.
  const std::shared_ptr<UpdateSource> source;
  // Locked alone, only to copy or replace the version; never across a check or an install.
  Guarded<std::optional<std::string>> offered_version;
  // Goes from false to true once, when an install succeeds.
  std::atomic<bool> installed{false};
};

}  // namespace quillmar::shell::updates
