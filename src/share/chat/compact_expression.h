// The canonical short text of a checked expression, as the chat message shows it.
#pragma once

#include <span>
#include <string>

#include "links/expression/roll_term.h"

namespace quillmar::share {

// Terms joined by their signs only: "d20 + 5" gives 1d20+5, "4D6 DL1" gives 4d6dl1.
std::string format_compact_expression(std::span<const links::RollTerm> terms);

}  // namespace quillmar::share
