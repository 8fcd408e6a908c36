/*
 * Checks the roll expression parser against two JSON files in testdata and a few hand-written
 * inputs. Both a parse result and a file entry are turned into one line of text, "terms ..." or
 * "error ...", so a single string comparison covers success and failure alike. The files also
 * carry the interface's verdicts, whose error codes are translated to native names before they are
 * compared.
 */
#include "links/expression/parse_roll_expression.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

namespace quillmar::links {
namespace {

// Indexed by the numeric value of ExpressionError, so the entries must stay in the order of its
// enumerators. A new error needs an entry here and one at the same place in web_codes.
constexpr std::array<const char*, 9> error_names = {
    "Empty",  "TooLong",     "Syntax",      "TooManyTerms",    "UnsupportedDie",
    "NoDice", "TooManyDice", "BadKeepDrop", "ConstantTooLarge"};

// The at() call throws for a value past the table instead of reading beyond it.
std::string error_name(ExpressionError error) { return error_names.at(static_cast<int>(error)); }

// The interface's error codes in the same order, for comparing against its verdicts.
constexpr std::array<const char*, 9> web_codes = {
    "empty",     "too_long",      "syntax",        "too_many_terms",    "unsupported_die",
    "bad_count", "too_many_dice", "bad_keep_drop", "modifier_too_large"};

// Translates by position: "bad_count" stands at index 5 of web_codes, and index 5 of error_names
// is "NoDice". An unknown code marks the test as failed but still returns a string, so the
// caller's loop goes on to the remaining cases.
std::string native_name_of_web_code(const std::string& code) {
  for (std::size_t i = 0; i < web_codes.size(); ++i) {
    if (code == web_codes[i]) return error_names[i];
  }
  ADD_FAILURE() << "unknown web code " << code;
  return "?";
}

// The compact form the shared table writes terms in: 2d6kh1+1d4-3.
std::string compact(const std::vector<RollTerm>& terms) {
  std::string text;
  for (const RollTerm& term : terms) {
    // The sign is kept in two places: dice terms have a flag, constants carry it in their value.
    bool negative = term.kind == RollTermKind::Dice ? term.negative : term.value < 0;
    if (negative) {
      text += '-';
    } else if (!text.empty()) {
      // A positive first term gets no sign, so the text starts with "2d6" and not "+2d6".
      text += '+';
    }
    if (term.kind == RollTermKind::Constant) {
      // The minus is already written, so -3 must add just "3" here.
      text += std::to_string(term.value < 0 ? -term.value : term.value);
      continue;
    }
    // The count is written even when it is 1, so an input of "d20" comes out as "1d20".
    text += std::to_string(term.count) + "d" + std::to_string(term.sides);
    if (term.end != KeepDropEnd::None) {
      text += term.drop ? 'd' : 'k';
      text += term.end == KeepDropEnd::Highest ? 'h' : 'l';
      text += std::to_string(term.amount);
    }
  }
  return text;
}

std::string verdict(const ExpressionResult& result) {
  return result ? "terms " + compact(result.terms()) : "error " + error_name(result.error());
}

// The native side names its error exactly as error_names spells it, so no translation is needed
// here.
std::string expected_verdict(const nlohmann::json& side) {
  return side.contains("terms") ? "terms " + side["terms"].get<std::string>()
                                : "error " + side["error"].get<std::string>();
}

nlohmann::json read_json(const std::string& name) {
  std::ifstream in(std::string(QUILLMAR_SOURCE_DIR) + "/testdata/" + name, std::ios::binary);
  // This check does not stop the test. For a file that can't be opened the text stays empty, and
  // parse() then throws.
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Long inputs are stored as "parts": plain strings are copied, and a [text, count] pair is
// repeated. For example "1d4" followed by ["+1", 3] gives "1d4+1+1+1".
std::string case_input(const nlohmann::json& item) {
  if (item.contains("input")) return item["input"].get<std::string>();
  std::string text;
  for (const auto& part : item["parts"]) {
    if (part.is_string()) {
      text += part.get<std::string>();
    } else {
      for (int i = 0; i < part[1].get<int>(); ++i) text += part[0].get<std::string>();
    }
  }
  return text;
}

TEST(ParseRollExpression, SharedTable) {
  auto table = read_json("dice-expressions.json");
  std::set<std::string> errors_seen;
  for (const auto& item : table["cases"]) {
    std::string input = case_input(item);
    auto result = parse_roll_expression(input);
    // The failure message shows the input as JSON, so control characters in it appear as escapes.
    EXPECT_EQ(verdict(result), expected_verdict(item["native"])) << nlohmann::json(input).dump();
    if (!result) errors_seen.insert(error_name(result.error()));
  }
  // The set drops duplicates and holds names from error_names alone, so equal sizes mean that each
  // error was met at least once.
  EXPECT_EQ(errors_seen.size(), error_names.size()) << "every error has a case";
}

// The interface's verdicts in the shared table agree with the native ones unless a case says
// why they differ.
TEST(ParseRollExpression, SharedTableRecordsEveryDifference) {
  auto table = read_json("dice-expressions.json");
  for (const auto& item : table["cases"]) {
    const auto& web = item["web"];
    std::string web_as_native = web.contains("terms")
                                    ? "terms " + web["terms"].get<std::string>()
                                    : "error " + native_name_of_web_code(web["error"]);
    bool same = web_as_native == expected_verdict(item["native"]);
    // Fails in both directions: when the verdicts differ without a "differs" note, and when a note
    // remains although they now agree.
    EXPECT_NE(same, item.contains("differs")) << item.dump();
  }
}

// Expressions drawn from a small grammar, with the interface's verdicts recorded by its test
// suite (which also checks that the file still matches its generator and its parser).
TEST(ParseRollExpression, AgreesWithInterfaceOnGeneratedExpressions) {
  auto generated = read_json("dice-expressions-random.json");
  int compared = 0;
  for (const auto& item : generated["cases"]) {
    // [input, web verdict, agreement]: a verdict is "=" and the compact form, or an error code.
    std::string input = item[0].get<std::string>();
    std::string web = item[1].get<std::string>();
    // Rows marked as disagreeing are skipped and do not count towards the minimum below.
    if (!item[2].get<bool>()) continue;
    std::string expected =
        web[0] == '=' ? "terms " + web.substr(1) : "error " + native_name_of_web_code(web);
    EXPECT_EQ(verdict(parse_roll_expression(input)), expected) << input;
    ++compared;
  }
  // Without this floor an empty file, or one with nearly all rows marked as disagreeing, would
  // pass unnoticed.
  EXPECT_GE(compared, 2000);
}

TEST(ParseRollExpression, TermFields) {
  // One input covers a leading minus, capital letters, spaces around signs, a leading zero (03 is
  // 3) and a missing count (d20 is one die).
  auto result = parse_roll_expression("-2D6dl1 + 4d8KH3 - 03 + d20");
  ASSERT_TRUE(result);
  const std::vector<RollTerm> expected = {
      RollTerm::dice(true, 2, 6, 1, true, KeepDropEnd::Lowest),
      RollTerm::dice(false, 4, 8, 3, false, KeepDropEnd::Highest),
      RollTerm::constant(-3),
      RollTerm::dice(false, 1, 20),
  };
  EXPECT_EQ(result.terms(), expected);
  EXPECT_EQ(result.terms()[0].kind, RollTermKind::Dice);
  EXPECT_EQ(result.terms()[2].kind, RollTermKind::Constant);
  EXPECT_EQ(result.terms()[3].end, KeepDropEnd::None);
}

TEST(ParseRollExpression, ReadsOnlyItsInput) {
  // A valid expression directly followed, in memory, by text that would make it invalid.
  std::string memory = "1d20+5x";
  // The view covers the six bytes "1d20+5" and has no terminator after them. A parser that read on
  // would meet the x and refuse.
  auto result = parse_roll_expression(std::string_view(memory.data(), 6));
  ASSERT_TRUE(result);
  EXPECT_EQ(compact(result.terms()), "1d20+5");
}

}  // namespace
}  // namespace quillmar::links
