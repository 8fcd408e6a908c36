// The settings file's reader on any bytes: it never crashes, and whatever it accepts is written
// in a form that reads back as the same current record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persist/last_custom.h"
#include "persist/persisted_json.h"
#include "persist/settings.h"
#include "persist/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillmar::persist;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = decode_settings_file(bytes);
  if (decoded.outcome != DecodedSettings::Outcome::Unusable) {
    if (decoded.settings.last_custom) (void)is_valid_last_custom(*decoded.settings.last_custom);
    auto written = persisted_text(settings_json(decoded.settings));
    auto again = decode_settings_file(written);
    if (again.outcome != DecodedSettings::Outcome::Current ||
        !(again.settings == decoded.settings)) {
      __builtin_trap();
    }
  }
  if (auto parsed = parse_persisted_json(bytes)) {
    (void)parse_settings(*parsed);
    (void)read_value(*parsed, std::type_identity<LastCustom>{});
  }
  return 0;
}
