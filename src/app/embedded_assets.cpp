/*
 * Looks up a path in the generated hash table and decompresses the matching asset afresh on each
 * call. The hash and the probing order must agree with the tool that builds the table, or assets
 * that are present would not be found.
 */
#include "app/embedded_assets.h"

#include <brotli/decode.h>

#include <cstdint>

namespace quillmar::app {

std::size_t asset_path_hash(std::string_view path) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : path) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

std::optional<std::string> embedded_asset(std::string_view path) {
  auto table = embedded_asset_table();
  if (table.slot_count == 0 || path.empty()) return std::nullopt;
  // Masking equals a modulo only for a power of two: with 8 slots the mask is 7, and a probe that
  // starts at 6 goes on to 7, 0 and 1.
  std::size_t mask = table.slot_count - 1;
  for (std::size_t i = asset_path_hash(path) & mask, probes = 0; probes < table.slot_count;
       i = (i + 1) & mask, ++probes) {
    const auto& slot = table.slots[i];
    // An empty slot ends the probe chain, so the path is not in the table.
    if (slot.path.empty()) return std::nullopt;
    if (slot.path != path) continue;
    std::string out;
    auto* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (state == nullptr) return std::nullopt;
    const std::uint8_t* next_in = slot.brotli;
    std::size_t available_in = slot.brotli_size;
    BrotliDecoderResult result;
    do {
      std::uint8_t buffer[65536];
      std::uint8_t* next_out = buffer;
      std::size_t available_out = sizeof buffer;
      result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                             &next_out, nullptr);
      out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - available_out);
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    BrotliDecoderDestroyInstance(state);
    // Truncated data leaves the loop asking for more input and corrupt data leaves it with an
    // error; either way the partial output is dropped.
    if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

}  // namespace quillmar::app
