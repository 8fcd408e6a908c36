/*
 * Ranks positions rather than the values themselves, so callers can map the result back onto the
 * dice as drawn.
 */
#include "share/chat/kept_dice.h"

#include <algorithm>
#include <numeric>

namespace quillmar::share {

std::vector<std::size_t> select_kept_dice(std::span<const std::uint32_t> values,
                                          std::uint64_t amount, links::KeepDropEnd end) {
  std::vector<std::size_t> ranked(values.size());
  std::iota(ranked.begin(), ranked.end(), std::size_t{0});
  bool highest = end == links::KeepDropEnd::Highest;
  // Stability settles ties by draw order: 4, 6, 4 with Lowest ranks as positions 0, 2, 1.
  std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
    return highest ? values[a] > values[b] : values[a] < values[b];
  });
  // Compared before the narrowing cast, so an oversized amount simply keeps the whole ranking.
  if (amount < ranked.size()) ranked.resize(static_cast<std::size_t>(amount));
  return ranked;
}

std::array<bool, 2> pick_advantage_die(std::uint32_t first, std::uint32_t second, bool advantage) {
  bool second_wins = advantage ? second > first : second < first;
  return {!second_wins, second_wins};
}

}  // namespace quillmar::share
