/*
 * Reads a roll from JSON field by field and returns the first error instead of a partly filled
 * roll. Whether the values fit the expression is left to rebuild_shared_roll.
 */
#include "share/rolled_dice.h"

#include <array>
#include <string_view>

#include "persist/record_readers.h"

namespace quillmar::share {

namespace {

// The order matters: read_value fetches each field by its position in this list.
constexpr std::array<std::string_view, 4> rolled_dice_keys{"label", "expression", "mode", "values"};

}  // namespace

Result<RolledDice> read_value(const nlohmann::json& value, std::type_identity<RolledDice>) {
  using persist::read_field;
  auto fields = persist::RecordFields::of(value, "struct RolledDice", rolled_dice_keys, 4);
  if (!fields) return error(fields.error());
  RolledDice roll;
  if (auto read = read_field(*fields, 0, roll.label); !read) return error(read.error());
  if (auto read = read_field(*fields, 1, roll.expression); !read) return error(read.error());
  if (auto read = read_field(*fields, 2, roll.mode); !read) return error(read.error());
  if (auto read = read_field(*fields, 3, roll.values); !read) return error(read.error());
  return roll;
}

}  // namespace quillmar::share
