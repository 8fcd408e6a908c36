// favorites.json: the list of favourites (schema version 1), its legacy bare-list form, recovery,
// the atomic write and the first-run favourites. Every caller holds PersistLock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "persist/favorite.h"
#include "persist/load_status.h"

namespace quillmar::persist {

inline constexpr std::string_view favorites_file_name = "favorites.json";
inline constexpr std::uint32_t current_favorites_version = 1;

struct Favorites {
  std::uint32_t schema_version = current_favorites_version;
  std::vector<Favorite> favorites;  // in the order the interface shows them

  bool operator==(const Favorites&) const = default;
};

// What the file's bytes amount to, before anything is renamed or written.
struct DecodedFavorites {
  enum class Outcome { Current, Legacy, Unusable };
  Outcome outcome = Outcome::Unusable;
  Favorites favorites;  // empty when unusable
};
DecodedFavorites decode_favorites_file(std::string_view bytes);

struct LoadedFavorites {
  Favorites favorites;
  LoadStatus status = LoadStatus::Absent;
};

// Never fails: missing gives an empty list; unusable (a newer schema included) is renamed to
// "favorites.json.corrupt" and gives an empty list; a legacy list is converted and written back.
LoadedFavorites load_favorites(const std::filesystem::path& dir);

Status write_favorites(const std::filesystem::path& dir, const Favorites& favorites);

nlohmann::ordered_json favorites_json(const Favorites& favorites);

// The three favourites of a first run.
std::vector<Favorite> seed_favorites();

}  // namespace quillmar::persist
