// The favourites file's reader on any bytes: it never crashes, and whatever it accepts (the
// legacy list included) is written in a form that reads back as the same list.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "persist/favorite.h"
#include "persist/favorites_file.h"
#include "persist/persisted_json.h"
#include "persist/record_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillmar::persist;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = decode_favorites_file(bytes);
  if (decoded.outcome != DecodedFavorites::Outcome::Unusable) {
    auto written = persisted_text(favorites_json(decoded.favorites));
    auto again = decode_favorites_file(written);
    if (again.outcome != DecodedFavorites::Outcome::Current ||
        !(again.favorites == decoded.favorites)) {
      __builtin_trap();
    }
  }
  if (auto parsed = parse_persisted_json(bytes)) {
    (void)read_value(*parsed, std::type_identity<std::vector<Favorite>>{});
  }
  return 0;
}
