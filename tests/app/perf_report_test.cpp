/*
 * Checks which texts count as a performance report, either "failed: " with a message or a JSON
 * array of two samples in a fixed order, and which value turns the performance mode on. The last
 * test sends a valid report with the mode off and expects a normal reply with no output and no
 * exit.
 */
#include "app/perf_report.h"

#include <gtest/gtest.h>

#include "app/perf_mode.h"
#include "test_app.h"

namespace quillmar::app {
namespace {

// Joins the two without looking at them, so a row can swap the samples or spoil one of them.
std::string samples(const std::string& first, const std::string& second) {
  return "[" + first + "," + second + "]";
}
const std::string d20 = R"({"expression":"1d20","runs":200,"p50":0.1,"p95":0.25,"max":1})";
const std::string d6 = R"({"expression":"100d6","runs":200,"p50":0.5,"p95":0.75,"max":2.5})";

TEST(PerfReport, Validation) {
  struct Case {
    std::string report;
    bool valid;
  };
  // The limit of 200 counts the prefix: 8 + 192 = 200 passes and 8 + 193 = 201 does not. The row
  // with é has 201 bytes but 8 + 1 + 191 = 200 characters. For "runs", 0 is too few and 4294967296
  // is one more than 32 unsigned bits hold; -0.0 passes because it equals zero.
  const Case cases[] = {
      {"failed: ", false},
      {"failed: x", true},
      {"failed: " + std::string(192, 'x'), true},          // 200 characters
      {"failed: " + std::string(193, 'x'), false},         // 201
      {"failed: \xc3\xa9" + std::string(191, 'x'), true},  // é counts once: 200 characters
      {"failed: a\tb", false},
      {"failed: a\nb", false},
      {"failed: a\xc2\x85", false},  // U+0085 is a control character
      {samples(d20, d6), true},
      {"  " + samples(d20, d6) + " ", true},
      {"\xef\xbb\xbf" + samples(d20, d6), false},  // a byte-order mark is no JSON white space
      {samples(d6, d20), false},
      {"[" + d20 + "]", false},
      {"[" + d20 + "," + d6 + "," + d6 + "]", false},
      {samples(R"({"expression":"1d20","runs":0,"p50":0,"p95":0,"max":0})", d6), false},
      {samples(R"({"expression":"1d20","runs":1,"p50":0,"p95":0,"max":0})", d6), true},
      {samples(R"({"expression":"1d20","runs":1,"p50":-0.0,"p95":0,"max":0})", d6), true},
      {samples(R"({"expression":"1d20","runs":1,"p50":0,"p95":0,"max":-1})", d6), false},
      {samples(R"({"expression":"1d20","runs":1.5,"p50":0,"p95":0,"max":0})", d6), false},
      {samples(R"({"expression":"1d20","runs":4294967296,"p50":0,"p95":0,"max":0})", d6), false},
      {samples(R"({"expression":"1d20","runs":1,"p50":0,"p95":0,"max":0,"x":1})", d6), false},
      {samples(R"({"expression":"1d20","runs":1,"runs":1,"p50":0,"p95":0,"max":0})", d6), false},
      {samples(R"({"expression":"1d20","runs":1,"p50":"0","p95":0,"max":0})", d6), false},
      {samples(d20, d6) + "x", false},
      {"[\n" + d20 + "," + d6 + "]", false},  // a line break inside the JSON is a control
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(is_valid_perf_report(c.report), c.valid);
  }
}

TEST(PerfMode, OnlyExactlyOne) {
  EXPECT_TRUE(perf_mode_from("1"));
  // The value is neither trimmed nor read as a number, so " 1" and "01" leave the mode off.
  for (const char* off : {"true", " 1", "01", "", "1 "}) EXPECT_FALSE(perf_mode_from(off)) << off;
  EXPECT_FALSE(perf_mode_from(nullptr));
}

TEST(PerfReport, OffModePrintsNothing) {
  auto app = testing::TestApp::started();
  // The report is a valid one, so the silence comes from the mode and not from a refusal.
  EXPECT_EQ(app->invoke("perf_report", nlohmann::json{{"report", "failed: x"}}.dump()).data,
            "null");
  for (const auto& call : app->calls()) EXPECT_NE(call, "print_line");
  EXPECT_FALSE(app->exit_code());
}

}  // namespace
}  // namespace quillmar::app
