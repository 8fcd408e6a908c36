// The chat text of a shared roll, rebuilt from its expression, mode and die values (never from the
// interface's total), or the reason it cannot be posted. Content checks only: sharing state, rate
// limit and queue are the caller's, and every refusal here comes before them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"
#include "share/chat/chat_text_refusal.h"
#include "share/rolled_dice.h"

namespace quillmar::share {

inline constexpr std::size_t longest_shared_label = 64;

// "[name rolled ]head: total[  [dice][ + modifier]]", markup escaped, a leading ordinal escaped.
// `display_name` is cleaned here (clean_display_name), so the stored name can be passed as it is.
Result<std::string, ChatTextRefusal> build_chat_message(const RolledDice& roll,
                                                        std::string_view display_name);

}  // namespace quillmar::share
