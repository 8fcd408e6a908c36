// Everything a command's text input passes through before a body runs: the JSON reader in both
// modes, the typed argument readers, the performance-report check and the updater reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/command_args.h"
#include "app/perf_report.h"
#include "json/strict_json.h"
#include "shell/updates/updater_config.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)quillmar::app::is_valid_perf_report(text);
  (void)quillmar::shell::updates::parse_updater_config(text);
  (void)quillmar::text::utf8_scalar_count(text);
  (void)quillmar::text::has_control_character(text);
  (void)quillmar::json::parse(text, quillmar::json::RepeatedKeys::TakeLast);
  auto parsed = quillmar::json::parse(text, quillmar::json::RepeatedKeys::Refuse);
  if (parsed && parsed->is_object()) {
    for (const auto& [key, value] : parsed->items()) {
      (void)quillmar::app::read_value(value, std::type_identity<std::string>{});
      (void)quillmar::app::read_value(value, std::type_identity<bool>{});
      (void)quillmar::app::read_value(value, std::type_identity<double>{});
    }
  }
  return 0;
}
