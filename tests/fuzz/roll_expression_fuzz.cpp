// The native dice expression check on any bytes: besides not crashing, an accepted text must
// keep every limit, and printing its terms back must read as the same terms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "links/expression/parse_roll_expression.h"

namespace {

using quillmar::links::KeepDropEnd;
using quillmar::links::RollTerm;
using quillmar::links::RollTermKind;

void require(bool condition) {
  if (!condition) std::abort();
}

bool is_supported_die(std::uint64_t sides) {
  for (std::uint64_t size : {2, 3, 4, 6, 8, 10, 12, 20, 100}) {
    if (sides == size) return true;
  }
  return false;
}

// The shortest form (no sign before a first added term, no count of 1), so that it is never
// longer than the normalised text it came from.
std::string print(const std::vector<RollTerm>& terms) {
  std::string text;
  for (const RollTerm& term : terms) {
    bool negative = term.kind == RollTermKind::Constant ? term.value < 0 : term.negative;
    if (negative || !text.empty()) text += negative ? "-" : "+";
    if (term.kind == RollTermKind::Constant) {
      text += std::to_string(term.value < 0 ? -term.value : term.value);
      continue;
    }
    if (term.count != 1) text += std::to_string(term.count);
    text += "d" + std::to_string(term.sides);
    if (term.end != KeepDropEnd::None) {
      text += term.drop ? "d" : "k";
      text += term.end == KeepDropEnd::Highest ? "h" : "l";
      text += std::to_string(term.amount);
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto result = quillmar::links::parse_roll_expression(text);
  if (!result) {
    require(static_cast<int>(result.error()) <= 8);
    return 0;
  }
  const auto& terms = result.terms();
  require(!terms.empty() && terms.size() <= quillmar::links::most_terms);
  std::uint64_t dice = 0;
  for (const RollTerm& term : terms) {
    if (term.kind == RollTermKind::Constant) {
      require(term.value >= -100'000'000 && term.value <= 100'000'000);
      continue;
    }
    require(is_supported_die(term.sides) && term.count >= 1 && term.count <= 100);
    if (term.end != KeepDropEnd::None) {
      require(term.amount >= 1 && term.amount <= (term.drop ? term.count - 1 : term.count));
    }
    dice += term.count;
  }
  require(dice <= quillmar::links::most_dice);
  auto again = quillmar::links::parse_roll_expression(print(terms));
  require(again && again.terms() == terms);
  return 0;
}
