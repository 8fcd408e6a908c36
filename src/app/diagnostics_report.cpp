/*
 * Turns a filled-in DiagnosticsReport into one JSON object. The object type keeps insertion order,
 * so the sequence of assignments in write_diagnostics_json is the key order of the output. Small
 * helpers build the nested values, and floating-point numbers pass through number, so a NaN
 * becomes null.
 */
#include "app/diagnostics_report.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "links/request/link_rejection.h"

namespace quillmar::app {

namespace {

using Json = nlohmann::ordered_json;

// Doubles are written with their fraction part; NaN and the infinities read back as nothing.
Json number(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

// Each inner pair starts with a string, which makes the JSON library build an object here and not
// an array of arrays.
Json rect(const desktop::ScreenRect& r) {
  return {{"x", number(r.x)},
          {"y", number(r.y)},
          {"width", number(r.width)},
          {"height", number(r.height)}};
}

Json monitor(const desktop::Monitor& m) {
  Json entry;
  entry["name"] = m.name ? Json(*m.name) : Json(nullptr);
  entry["bounds"] = rect(m.bounds);
  entry["workArea"] = rect(m.work_area);
  entry["scale"] = number(m.scale_factor);
  return entry;
}

}  // namespace

std::string_view diagnostics_platform() {
#if defined(__APPLE__)
  return "macos";
#elif defined(_WIN32)
  return "windows";
#else
  return "linux";
#endif
}

std::string write_diagnostics_json(const DiagnosticsReport& report) {
  Json out;
  out["platform"] = report.platform;
  out["appVersion"] = report.app_version;
  // Both branches write the same four keys, so the shape of the report does not depend on there
  // being a placement.
  if (const auto& placed = report.last_placement) {
    out["tray"] = rect(placed->anchor);
    out["monitor"] = rect(placed->monitor);
    out["workArea"] = rect(placed->work_area);
    out["scale"] = number(placed->scale_factor);
  } else {
    out["tray"] = nullptr;
    out["monitor"] = nullptr;
    out["workArea"] = nullptr;
    out["scale"] = nullptr;
  }
  out["requested"] = Json::array({number(report.requested_width), number(report.requested_height)});
  if (const auto& placed = report.last_placement) {
    out["placement"] = rect({placed->x, placed->y, placed->width, placed->height});
  } else {
    out["placement"] = nullptr;
  }
  // Set to an empty array first, so that a report without monitors gives [] and not a missing key.
  out["monitors"] = Json::array();
  for (const auto& m : report.monitors) out["monitors"].push_back(monitor(m));
  out["shortcut"] = shell::shortcut::shortcut_status_json(report.shortcut);
  if (report.last_link) {
    out["lastLink"] = {{"reason", links::rejection_text(report.last_link->reason)},
                       {"length", report.last_link->length}};
  } else {
    out["lastLink"] = nullptr;
  }
  // Monitor names and accelerators come from outside; a stray byte must not end the process.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace quillmar::app
