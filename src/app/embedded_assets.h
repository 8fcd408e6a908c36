// The web interface, compressed into the program at build time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar::app {

struct EmbeddedAsset {
  std::string_view path;
  const unsigned char* brotli;
  std::size_t brotli_size;
};

// The generated table: open-addressed by an FNV-1a hash of the path, built by tools/embed_assets.
struct EmbeddedAssetTable {
  const EmbeddedAsset* slots;  // empty slots have an empty path
  std::size_t slot_count;      // a power of two
};
EmbeddedAssetTable embedded_asset_table();

// Decompressed bytes of the asset at `path` ("/index.html"); none for an unknown path.
std::optional<std::string> embedded_asset(std::string_view path);

std::size_t asset_path_hash(std::string_view path);

}  // namespace quillmar::app
