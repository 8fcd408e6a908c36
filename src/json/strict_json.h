// Reading JSON text: nlohmann's parser plus what it does not check (repeated keys).
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace quillmar::json {

enum class RepeatedKeys {
  TakeLast,  // what persisted files do
  Refuse,    // what compiled and reported texts do
};

// Parses one JSON value; white space may surround it, nothing else may follow.
Result<nlohmann::json> parse(std::string_view text, RepeatedKeys repeated = RepeatedKeys::Refuse);

// A short description of a value's JSON type for error texts: "a string", "an integer", ...
std::string describe_type(const nlohmann::json& value);

}  // namespace quillmar::json
