// Link and command-line parsing on arbitrary bytes: the whole input as one link, and the input
// cut at NUL bytes as command-line words. Checks what every accepted request promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "links/expression/parse_roll_expression.h"
#include "links/request/link_from_arguments.h"
#include "links/request/parse_link.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace {

using namespace quillmar::links;
using quillmar::text::full_lower_case;
using quillmar::text::trim_white_space;

// Aborts when a request breaks a limit that the parsers promise. Request kinds not named here pass
// without a check.
void check(const LinkRequest& request) {
  if (auto* roll = std::get_if<RollRequest>(&request)) {
    // The expression's limit counts UTF-16 units while the favourite's name counts scalars, so a
    // character beyond U+FFFF takes two of the 120 here and one there. A count that cannot be made
    // fails too.
    auto units = quillmar::text::utf16_length(roll->expression);
    if (!units || *units == 0 || *units > 120) std::abort();
    if (trim_white_space(roll->expression) != roll->expression) std::abort();
    if (!parse_roll_expression(roll->expression)) std::abort();
  } else if (auto* favorite = std::get_if<FavoriteRequest>(&request)) {
    auto scalars = quillmar::text::utf8_scalar_count(favorite->name);
    if (!scalars || *scalars == 0 || *scalars > 120) std::abort();
    if (trim_white_space(favorite->name) != favorite->name) std::abort();
    if (quillmar::text::has_control_character(favorite->name)) std::abort();
    (void)full_lower_case(favorite->name);
  } else if (auto* refused = std::get_if<RejectedRequest>(&request)) {
    // The cast turns a negative value into a huge one, so a single comparison covers both ends of
    // the range.
    if (static_cast<unsigned>(refused->reason) > 11) std::abort();
    if (rejection_text(refused->reason).empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  auto link = parse_link(text);
  if (link) {
    if (text.size() > longest_link) std::abort();
    check(*link);
  }

  std::vector<std::string> words;
  std::size_t start = 0;
  // The loop runs one step past the last byte so that the final word is added too: "a\0b" gives
  // "a" and "b", and empty input gives one empty word. The size test comes first, which keeps
  // text[i] within the input.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\0') {
      words.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (auto request = link_from_arguments(words)) check(*request);
  if (auto request = link_from_arguments(repaired_arguments(words))) check(*request);
  return 0;
}
