/*
 * Applies the limits on length and characters first, so the JSON parser is given at most 200
 * characters, and then accepts either the failure form or two samples in fixed order.
 */
#include "app/perf_report.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "json/strict_json.h"
#include "text/utf8.h"

namespace quillmar::app {

namespace {

constexpr std::size_t max_report_chars = 200;
constexpr std::string_view failed_prefix = "failed: ";

bool is_valid_sample(const nlohmann::json& sample, std::string_view expression) {
  // Five members together with the five names below leave no room for an extra one. The names must
  // also be checked before the lookups, since operator[] on a const object requires the key to
  // exist.
  if (!sample.is_object() || sample.size() != 5) return false;
  for (const char* key : {"expression", "runs", "p50", "p95", "max"}) {
    if (!sample.contains(key)) return false;
  }
  const auto& expr = sample["expression"];
  if (!expr.is_string() || expr.get<std::string>() != expression) return false;
  const auto& runs = sample["runs"];
  // The type test comes before the conversion: -1 and 2.5 are refused there, while 1 to 4294967295
  // pass.
  if (!runs.is_number_unsigned() || runs.get<std::uint64_t>() > UINT32_MAX ||
      runs.get<std::uint64_t>() < 1) {
    return false;
  }
  for (const char* key : {"p50", "p95", "max"}) {
    const auto& number = sample[key];
    if (!number.is_number()) return false;
    double value = number.get<double>();
    if (!std::isfinite(value) || value < 0) return false;
  }
  return true;
}

}  // namespace

bool is_valid_perf_report(std::string_view report) {
  // The limit counts Unicode scalars, not bytes; text that is not UTF-8 has no count and is
  // refused.
  auto scalars = text::utf8_scalar_count(report);
  if (!scalars || *scalars > max_report_chars) return false;
  if (text::has_control_character(report)) return false;
  if (report.substr(0, failed_prefix.size()) == failed_prefix) {
    return report.size() > failed_prefix.size();
  }
  auto parsed = json::parse(report, json::RepeatedKeys::Refuse);
  if (!parsed || !parsed->is_array() || parsed->size() != 2) return false;
  return is_valid_sample((*parsed)[0], "1d20") && is_valid_sample((*parsed)[1], "100d6");
}

}  // namespace quillmar::app
