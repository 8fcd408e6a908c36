// The chat text of a shared roll on any input. Lines: mode (0 normal, 1 advantage, 2
// disadvantage), expression, label, display name, then the values as decimal numbers. Besides
// not crashing: an accepted message is valid UTF-8 without controls or hidden characters, every
// markup character in it is escaped, and its total is the kept dice plus the constants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "share/chat/chat_message.h"
#include "share/chat/invisible_characters.h"
#include "share/chat/shared_roll.h"
#include "text/utf8.h"

namespace {

using quillmar::persist::RollMode;
using quillmar::share::RolledDice;

void require(bool condition) {
  if (!condition) std::abort();
}

std::string_view next_line(std::string_view& rest) {
  std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return line;
}

// Numbers saturate at the u32 maximum; anything but a digit separates them.
std::vector<std::uint32_t> read_values(std::string_view text) {
  std::vector<std::uint32_t> values;
  bool in_number = false;
  for (char c : text) {
    if (c < '0' || c > '9') {
      in_number = false;
      continue;
    }
    if (!in_number) values.push_back(0);
    in_number = true;
    std::uint64_t next = std::uint64_t{values.back()} * 10 + static_cast<std::uint64_t>(c - '0');
    values.back() = next > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(next);
  }
  return values;
}

// Markup that none of the message's own parts (expression, total, dice list) ever holds.
bool is_user_markup(char c) {
  return std::string_view("*_~`|<>#@").find(c) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  RolledDice roll;
  std::string_view mode = next_line(rest);
  roll.mode = mode == "1"   ? RollMode::Advantage
              : mode == "2" ? RollMode::Disadvantage
                            : RollMode::Normal;
  roll.expression = next_line(rest);
  roll.label = next_line(rest);
  std::string name(next_line(rest));
  roll.values = read_values(rest);

  auto message = quillmar::share::build_chat_message(roll, name);
  if (!message) return 0;
  const std::string& text = message.value();

  std::size_t backslashes = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    char byte = text[pos];
    auto c = quillmar::text::decode_utf8(text, pos);
    require(c.has_value());
    require(!quillmar::text::is_control(*c) && !quillmar::share::is_invisible_character(*c));
    if (is_user_markup(byte)) require(backslashes % 2 == 1);
    backslashes = byte == '\\' ? backslashes + 1 : 0;
  }

  auto shared = quillmar::share::rebuild_shared_roll(roll);
  require(shared.ok());
  require(shared->dice.size() == roll.values.size());
  std::int64_t total = shared->modifier;
  for (std::size_t i = 0; i < shared->dice.size(); ++i) {
    const auto& die = shared->dice[i];
    require(die.value == roll.values[i] && die.value >= 1 && die.value <= 100);
    if (die.kept) total += die.negative ? -std::int64_t{die.value} : std::int64_t{die.value};
  }
  require(total == shared->total);
  require(text.find(": " + std::to_string(total)) != std::string::npos);
  return 0;
}
