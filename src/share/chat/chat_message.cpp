/*
 * Builds the chat line for a roll, or gives the reason it is refused. The roll is first rebuilt
 * and checked, and its terms give the compact expression; the label, total, dice and modifier are
 * then joined into a body, and the cleaned name goes in front. Checks run in that order, so a bad
 * roll is reported before a long label, and a long label before a refused name.
 */
#include "share/chat/chat_message.h"

#include <optional>

#include "share/chat/chat_markdown.h"
#include "share/chat/compact_expression.h"
#include "share/chat/display_name.h"
#include "share/chat/shared_roll.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace quillmar::share {

namespace {

using persist::RollMode;

// Spaces around every sign but a leading one: 1d20+5 reads 1d20 + 5.
std::string spaced_expression(std::string_view compact) {
  std::string out;
  for (std::size_t i = 0; i < compact.size(); ++i) {
    char c = compact[i];
    // A sign at index 0 belongs to the first term and stays attached: -1d4+5 becomes -1d4 + 5.
    if (i > 0 && (c == '+' || c == '-')) {
      out.append(" ").append(1, c).append(" ");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// A subtracted 3 followed by an unkept 5 gives "-3, 5 dropped".
std::string dice_list(const std::vector<SharedDie>& dice) {
  std::string list;
  for (const SharedDie& die : dice) {
    if (!list.empty()) list += ", ";
    if (die.negative) list += '-';
    list += std::to_string(die.value);
    if (!die.kept) list += " dropped";
  }
  return list;
}

// The mode shares the label's brackets when there is one: "Fire (1d20+5, Advantage)", but "1d20+5
// (Advantage)" without a label.
std::string head(const SharedRoll& roll, std::string_view compact,
                 const std::optional<std::string>& label) {
  std::string text;
  if (label) text.append(*label).append(" (");
  text.append(compact);
  if (roll.mode != RollMode::Normal) {
    text.append(label ? ", " : " (");
    text.append(roll.mode == RollMode::Advantage ? "Advantage" : "Disadvantage");
    text.append(")");
  } else if (label) {
    text.append(")");
  }
  return text;
}

}  // namespace

Result<std::string, ChatTextRefusal> build_chat_message(const RolledDice& roll,
                                                        std::string_view display_name) {
  auto shared = rebuild_shared_roll(roll);
  if (!shared) return shared.error();

  std::string compact = format_compact_expression(shared->terms);
  // JSON strings are valid UTF-8 already; the repair only keeps bad bytes from reaching the post.
  std::string label_text = text::replace_invalid_utf8(roll.label);
  // A view into label_text, which must therefore outlive it. The limit counts code points before
  // escaping, so added backslashes never make a label too long.
  std::string_view trimmed = text::trim_white_space(label_text);
  if (text::utf8_scalar_count(trimmed).value_or(0) > longest_shared_label) {
    return ChatTextRefusal::LabelTooLong;
  }
  std::optional<std::string> label;
  // A label that merely repeats the expression, spaced or not, is dropped to avoid "1d20+5
  // (1d20+5)".
  if (!trimmed.empty() && trimmed != compact && trimmed != spaced_expression(compact)) {
    label = escape_chat_markdown(trimmed);
  }

  std::string body = head(*shared, compact, label) + ": " + std::to_string(shared->total);
  // With a die of 12, a modifier of 5 and a total of 17, the body reads "1d20+5: 17  [12] + 5". A
  // roll without dice ends at its total.
  if (!shared->dice.empty()) {
    body.append("  [").append(dice_list(shared->dice)).append("]");
    if (shared->modifier != 0) {
      body.append(shared->modifier > 0 ? " + " : " - ");
      // At most 20 constants of 100,000,000 each: far from the i64 limits.
      body.append(std::to_string(shared->modifier > 0 ? shared->modifier : -shared->modifier));
    }
  }

  auto name = clean_display_name(display_name);
  if (!name) return ChatTextRefusal::NameRefused;
  std::string message = name->empty() ? body : escape_chat_markdown(*name) + " rolled " + body;
  // Runs last because either the name or the label may supply the opening digits.
  return escape_leading_ordinal(message);
}

}  // namespace quillmar::share
