// What a first run answers and writes, as testdata/first-run.json holds it for the backend's
// tests and the interface's alike.
#pragma once

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillmar::testing {

// Read afresh each time, so that every test using it reports a file it cannot read.
inline nlohmann::ordered_json first_run() {
  const std::string path = std::string(QUILLMAR_SOURCE_DIR) + "/testdata/first-run.json";
  std::ifstream in(path, std::ios::binary);
  auto fixture = nlohmann::ordered_json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (fixture.is_discarded() || !fixture.is_object() || !fixture.contains("loadState") ||
      !fixture.contains("files") || !fixture["files"].is_object()) {
    ADD_FAILURE() << path << " cannot be read as loadState and files";
    return {{"loadState", nullptr}, {"files", nlohmann::ordered_json::object()}};
  }
  return fixture;
}

// load_state's reply on a first run, as the backend sends it.
inline std::string first_run_load_state() { return first_run()["loadState"].dump(); }

// A data file as a first run writes it; empty for a name the fixture does not hold.
inline std::string first_run_file(const std::string& name) {
  return first_run()["files"].value(name, std::string());
}

}  // namespace quillmar::testing
