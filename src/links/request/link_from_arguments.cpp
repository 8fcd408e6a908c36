/*
 * Drops process serial number arguments and lets the first word left choose the parser. The words
 * of a roll or a favourite are joined again and go through the same text checks as a decoded link
 * segment, so both sources accept the same texts. The input must already be valid UTF-8, which
 * repaired_arguments provides.
 */
#include "links/request/link_from_arguments.h"

#include <string_view>

#include "links/request/parse_link.h"
#include "links/request/request_text.h"
#include "text/unicode_text.h"

namespace quillmar::links {

namespace {

// The process serial number the system may add when it launches the application.
bool is_process_serial_number(const std::string& argument) {
  return std::string_view(argument).substr(0, 5) == "-psn_";
}

}  // namespace

std::string join_arguments(const std::vector<std::string>& arguments) {
  std::string joined;
  // Index 0 holds the command word: roll, 2d6, +, 1 gives "2d6 + 1".
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (i > 1) joined.push_back(' ');
    joined.append(arguments[i]);
  }
  return joined;
}

std::uint64_t arguments_byte_length(const std::vector<std::string>& arguments) {
  std::uint64_t total = 0;
  for (const auto& argument : arguments) total += argument.size();
  return total;
}

std::vector<std::string> repaired_arguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> repaired;
  repaired.reserve(arguments.size());
  for (const auto& argument : arguments) repaired.push_back(text::replace_invalid_utf8(argument));
  return repaired;
}

std::optional<LinkRequest> link_from_arguments(const std::vector<std::string>& arguments) {
  // Counted before serial number arguments are dropped, so they use up the limits too. Exactly 32
  // arguments and 1024 bytes still pass.
  if (arguments.size() > most_arguments ||
      arguments_byte_length(arguments) > longest_command_line) {
    return rejected(LinkRejection::TooLong);
  }
  std::vector<std::string> words;
  for (const auto& argument : arguments) {
    if (!is_process_serial_number(argument)) words.push_back(argument);
  }
  if (words.empty()) return std::nullopt;

  const std::string& first = words.front();
  if (first == "open") {
    if (words.size() == 1) return LinkRequest{OpenRequest{}};
    return rejected(LinkRejection::UnknownArguments);
  }
  if (first == "roll" || first == "favorite") {
    // Tested on the joined words, before trimming: a tab inside a word is refused.
    auto joined = join_arguments(words);
    auto checked = check_no_control_characters(joined);
    if (!checked) return rejected(checked.rejection());
    // A lone "roll" or "favorite" joins to an empty text, which the parser refuses as Missing.
    return request_or_rejected(first == "roll" ? parse_roll_argument(joined)
                                               : parse_favorite_name(joined));
  }
  // A link must arrive as one word; further words make it UnknownArguments.
  if (words.size() == 1) return request_or_rejected(parse_link(first));
  return rejected(LinkRejection::UnknownArguments);
}

}  // namespace quillmar::links
