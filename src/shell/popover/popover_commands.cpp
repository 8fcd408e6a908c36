/*
 * Answers the interface's two popover commands by calling the shared hide and placement functions
 * and turning their results into replies. A size request is checked, stored in PopoverState and
 * then placed, so a refused size changes nothing.
 */
#include "shell/popover/popover_commands.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "shell/popover/popover_placement.h"
#include "shell/popover/popover_state.h"
#include "shell/popover/show_popover.h"

namespace quillmar::shell::popover {

namespace {

desktop::Reply size_reply(double width, double height) {
  nlohmann::ordered_json reply{{"width", width}, {"height", height}};
  return desktop::Reply::json(reply.dump());
}

}  // namespace

desktop::Reply hide_popover(desktop::App& app) {
  if (auto hidden = dismiss_popover(app); !hidden) return desktop::Reply::error(hidden.error());
  return desktop::Reply::null();
}

desktop::Reply set_popover_size(desktop::App& app, double width, double height) {
  // NaN and infinity are refused here; the comparison alone would let infinity through.
  auto positive = [](double v) { return std::isfinite(v) && v > 0; };
  if (!positive(width) || !positive(height)) {
    return desktop::Reply::error(std::string(popover_size_refused_text));
  }
  {
    // Scoped so that the lock is gone before place_popover takes it again.
    auto popover = app.state<PopoverState>().lock();
    popover->preferred_width = width;
    popover->preferred_height = height;
  }
  // Kept even when placing fails: the next show uses it.
  auto placed = place_popover(app);
  if (!placed) return desktop::Reply::error(placed.error());
  if (!placed->has_value()) return size_reply(width, height);
  // Physical back to logical: a width cut to 976 at scale 1.5 is 650.67 and is replied as 651.
  const auto& placement = **placed;
  // std::round takes halves away from zero.
  return size_reply(std::round(placement.width / placement.scale_factor),
                    std::round(placement.height / placement.scale_factor));
}

}  // namespace quillmar::shell::popover
