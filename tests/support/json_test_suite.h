// The public JSON conformance cases (JSONTestSuite), kept beside the repository rather than in
// it. Without them a test of this fixture is skipped with a word on where they are expected;
// where QUILLMAR_REQUIRE_JSON_TEST_SUITE is set, as in CI, their absence fails it instead.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quillmar::testing {

struct JsonTestCase {
  std::string name;
  std::string text;
  bool must_parse;
};

class JsonTestSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::filesystem::is_directory(dir_)) return;
    const char* required = std::getenv("QUILLMAR_REQUIRE_JSON_TEST_SUITE");
    if (required && *required) {
      FAIL() << "the JSON test suite must be in " << dir_.string()
             << " (QUILLMAR_REQUIRE_JSON_TEST_SUITE is set) and is not";
    }
    GTEST_SKIP() << "the JSON test suite was not found; it is expected in " << dir_.string();
  }

  // The y_ cases, which must parse, and the n_ cases, which must not; the i_ cases are the
  // parser's choice. In name order, so that failures read the same on every machine.
  std::vector<JsonTestCase> cases() const {
    std::vector<JsonTestCase> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      auto name = entry.path().filename().string();
      if (name[0] != 'y' && name[0] != 'n') continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      found.push_back({name, text.str(), name[0] == 'y'});
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return found;
  }

 private:
  std::filesystem::path dir_ = QUILLMAR_JSON_TEST_SUITE "/test_parsing";
};

}  // namespace quillmar::testing
