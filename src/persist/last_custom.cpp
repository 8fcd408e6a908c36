#include "persist/last_custom.h"

#include <array>
#include <string_view>

#include <unicode/uchar.h>

#include "text/utf8.h"
#include "persist/record_readers.h"

namespace quillmar::persist {

namespace {

constexpr std::array<std::string_view, 3> last_custom_keys{"name", "expression", "mode"};
constexpr std::size_t longest_expression = 120;
constexpr std::size_t longest_name = 36;

bool is_white_space(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0;
}

// Scalars of the text once white space is removed from both ends; none for invalid UTF-8.
std::optional<std::size_t> trimmed_scalar_count(std::string_view text) {
  std::size_t total = 0;
  std::size_t first_kept = 0;  // scalars before the first one that is not white space
  std::size_t last_kept = 0;   // scalars up to and including the last one that is not
  bool seen = false;
  for (std::size_t pos = 0; pos < text.size();) {
    auto c = text::decode_utf8(text, pos);
    if (!c) return std::nullopt;
    ++total;
    if (is_white_space(*c)) {
      if (!seen) ++first_kept;
    } else {
      seen = true;
      last_kept = total;
    }
  }
  return seen ? last_kept - first_kept : 0;
}

}  // namespace

Result<LastCustom> read_value(const nlohmann::json& value, std::type_identity<LastCustom>) {
  auto fields = RecordFields::of(value, "struct LastCustom", last_custom_keys, 3);
  if (!fields) return error(fields.error());
  LastCustom roll;
  if (auto read = read_field(*fields, 0, roll.name); !read) return error(read.error());
  if (auto read = read_field(*fields, 1, roll.expression); !read) return error(read.error());
  if (auto read = read_field(*fields, 2, roll.mode); !read) return error(read.error());
  return roll;
}

bool is_valid_last_custom(const LastCustom& roll) {
  auto expression = trimmed_scalar_count(roll.expression);
  auto name = text::utf8_scalar_count(roll.name);
  return expression && name && *expression >= 1 && *expression <= longest_expression &&
         *name <= longest_name;
}

nlohmann::ordered_json last_custom_json(const LastCustom& roll) {
  nlohmann::ordered_json object;
  object["name"] = roll.name;
  object["expression"] = roll.expression;
  object["mode"] = roll_mode_name(roll.mode);
  return object;
}

}  // namespace quillmar::persist
