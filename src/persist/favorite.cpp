/*
 * Converts one favourite between JSON and Favorite, reading through the shared record helpers and
 * writing keys in a fixed order.
 */
#include "persist/favorite.h"

#include <array>
#include <string_view>

#include "persist/record_readers.h"

namespace quillmar::persist {

namespace {

// The order matters: read_value addresses the fields by their index here, and the array form lists
// its values in the same order.
constexpr std::array<std::string_view, 7> favorite_keys{"id",     "name",     "expression", "mode",
                                                        "damage", "critical", "shortcut"};

}  // namespace

Result<Favorite> read_value(const nlohmann::json& value, std::type_identity<Favorite>) {
  auto fields = RecordFields::of(value, "struct Favorite", favorite_keys, 4);
  if (!fields) return error(fields.error());
  Favorite favorite;
  // All seven reads run while the list is built; the loop then reports the first failure in
  // declared order.
  for (Status read :
       {read_field(*fields, 0, favorite.id), read_field(*fields, 1, favorite.name),
        read_field(*fields, 2, favorite.expression), read_field(*fields, 3, favorite.mode),
        read_field(*fields, 4, favorite.damage), read_field(*fields, 5, favorite.critical),
        read_field(*fields, 6, favorite.shortcut)}) {
    if (!read) return error(read.error());
  }
  return favorite;
}

nlohmann::ordered_json favorite_json(const Favorite& favorite) {
  nlohmann::ordered_json object;
  object["id"] = favorite.id;
  object["name"] = favorite.name;
  object["expression"] = favorite.expression;
  object["mode"] = roll_mode_name(favorite.mode);
  // An absent optional leaves its key out instead of writing null, while a present but empty text
  // is still written.
  if (favorite.damage) object["damage"] = *favorite.damage;
  if (favorite.critical) object["critical"] = *favorite.critical;
  if (favorite.shortcut) object["shortcut"] = *favorite.shortcut;
  return object;
}

}  // namespace quillmar::persist
