/*
 * Reads a last custom roll from JSON, judges whether it may be used and writes it back as JSON.
 * Reading checks only shape and types, so a roll can read successfully and still fail
 * is_valid_last_custom; callers need both steps.
 */
#include "persist/last_custom.h"

#include <array>
#include <string_view>

#include "persist/record_readers.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace quillmar::persist {

namespace {

// The order is a contract: the indices 0, 1 and 2 passed to read_field and the places in the array
// form both follow it.
constexpr std::array<std::string_view, 3> last_custom_keys{"name", "expression", "mode"};
constexpr std::size_t longest_expression = 120;
constexpr std::size_t longest_name = 36;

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
  // Invalid UTF-8 is never trimmed away, so it still fails the count.
  auto expression = text::utf8_scalar_count(text::trim_white_space(roll.expression));
  // The name is counted untrimmed, so its outer spaces use up the limit, and an empty name passes
  // with 0. An expression of spaces alone trims to 0 and fails.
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
