/*
 * Loads, converts and writes the list of favourites. load_favorites reads the bytes, has
 * decode_favorites_file sort them into current, legacy or unusable, and then returns the list,
 * writes back a converted one, or moves the file aside. Both usable forms end in parse_favorites,
 * so they follow the same field rules. Decoding touches no file, which leaves every rename and
 * write to the loading step.
 */
#include "persist/favorites_file.h"

#include <array>
#include <string>

#include "persist/file_io.h"
#include "persist/persisted_json.h"
#include "persist/record_readers.h"

namespace quillmar::persist {

namespace {

constexpr std::array<std::string_view, 2> favorites_keys{"schemaVersion", "favorites"};

Result<Favorites> parse_favorites(const nlohmann::json& value) {
  // RecordFields can also take an array of values, as it does for a single favourite, so the outer
  // record is held to an object here.
  if (!value.is_object()) {
    return error("invalid type: " + json::describe_type(value) + ", expected struct Favorites");
  }
  auto fields = RecordFields::of(value, "struct Favorites", favorites_keys, 2);
  if (!fields) return error(fields.error());
  Favorites favorites;
  if (auto read = read_field(*fields, 0, favorites.schema_version); !read) {
    return error(read.error());
  }
  if (auto read = read_field(*fields, 1, favorites.favorites); !read) return error(read.error());
  return favorites;
}

// Returns an empty list even when the rename fails. A successful rename replaces an earlier
// .corrupt file, so just the latest one is kept.
LoadedFavorites recover_favorites(const std::filesystem::path& dir) {
  (void)rename_file(dir / favorites_file_name,
                    dir / (std::string(favorites_file_name) + ".corrupt"));
  return {Favorites{}, LoadStatus::Recovered};
}

}  // namespace

DecodedFavorites decode_favorites_file(std::string_view bytes) {
  using Outcome = DecodedFavorites::Outcome;
  auto parsed = parse_persisted_json(bytes);
  if (!parsed) return {};
  auto& value = parsed.value();
  if (value.is_object()) {
    auto version = value.find("schemaVersion");
    // The version is checked before the other fields, so a file of another version is not half
    // understood.
    if (version == value.end() || whole_number(*version) != current_favorites_version) return {};
    auto favorites = parse_favorites(value);
    if (!favorites) return {};
    return {Outcome::Current, std::move(favorites.value())};
  }
  if (value.is_array()) {
    // Legacy files were a bare list; their favourites are numbered from 1.
    std::size_t position = 0;
    for (auto& element : value) {
      // One element that is not an object makes the whole list unusable, rather than being dropped
      // silently.
      if (!element.is_object()) return {};
      // Replaces an id the element already has: a list of two gets fav-1 and fav-2.
      element["id"] = "fav-" + std::to_string(++position);
    }
    // Wrapping the list in the current form lets the same parser check it.
    auto favorites = parse_favorites(nlohmann::json{{"schemaVersion", current_favorites_version},
                                                    {"favorites", std::move(value)}});
    if (!favorites) return {};
    return {Outcome::Legacy, std::move(favorites.value())};
  }
  return {};
}

LoadedFavorites load_favorites(const std::filesystem::path& dir) {
  auto file = read_whole_file(dir / favorites_file_name);
  if (file.kind == FileRead::Kind::Missing) return {Favorites{}, LoadStatus::Absent};
  // A file that exists but cannot be read is moved aside just like one that cannot be decoded.
  if (file.kind == FileRead::Kind::Failed) return recover_favorites(dir);
  auto decoded = decode_favorites_file(file.bytes);
  switch (decoded.outcome) {
    case DecodedFavorites::Outcome::Current:
      return {std::move(decoded.favorites), LoadStatus::Loaded};
    case DecodedFavorites::Outcome::Legacy:
      (void)write_favorites(dir, decoded.favorites);  // the converted list serves this run anyway
      return {std::move(decoded.favorites), LoadStatus::Migrated};
    case DecodedFavorites::Outcome::Unusable: break;
  }
  return recover_favorites(dir);
}

nlohmann::ordered_json favorites_json(const Favorites& favorites) {
  // The ordered JSON type keeps insertion order, so the keys are written in the order they are set
  // below.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& favorite : favorites.favorites) list.push_back(favorite_json(favorite));
  nlohmann::ordered_json object;
  object["schemaVersion"] = favorites.schema_version;
  object["favorites"] = std::move(list);
  return object;
}

Status write_favorites(const std::filesystem::path& dir, const Favorites& favorites) {
  return write_file_atomically(dir, favorites_file_name, persisted_text(favorites_json(favorites)),
                               LeftoverTemporary::Reuse);
}

// load_favorites does not add these itself: a missing file gives an empty list with the status
// Absent, which lets a caller recognise a first run.
std::vector<Favorite> seed_favorites() {
  return {
      Favorite{"seed-longsword", "Longsword", "1d20+5", RollMode::Normal, "1d8+3", "2d8+3", {}},
      Favorite{"seed-stealth", "Stealth", "1d20+7", RollMode::Normal, {}, {}, {}},
      Favorite{"seed-fireball", "Fireball", "8d6", RollMode::Normal, {}, {}, {}},
  };
}

}  // namespace quillmar::persist
