// Which dice of a rolled term count toward the total. Equal values keep their draw order, so the
// same values always keep the same dice.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "links/expression/roll_term.h"

namespace quillmar::share {

// Positions within the term ranked by value (highest first for Highest, lowest first for Lowest;
// ties in draw order), cut to the first min(amount, count): the dice a keep/drop rule selects.
std::vector<std::size_t> select_kept_dice(std::span<const std::uint32_t> values,
                                          std::uint64_t amount, links::KeepDropEnd end);

// Kept flags of the two d20s of an advantage (higher kept) or disadvantage (lower kept) roll;
// on a tie the first is kept.
std::array<bool, 2> pick_advantage_die(std::uint32_t first, std::uint32_t second, bool advantage);

}  // namespace quillmar::share
