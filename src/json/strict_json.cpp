/*
 * Parses JSON with exceptions turned off, so that bad text comes back as an error result. Two
 * checks on the raw text run before the parser, and a callback watches for repeated keys while it
 * runs. A separate helper words a parsed value's type for error texts.
 */
#include "json/strict_json.h"

#include <set>
#include <string>
#include <vector>

namespace quillmar::json {

Result<nlohmann::json> parse(std::string_view text, RepeatedKeys repeated) {
  // The parser takes a NUL byte for the end of input; JSON text never holds one raw.
  if (text.find('\0') != std::string_view::npos) return error("malformed JSON");
  // The parser skips a leading byte-order mark; it is no JSON white space, so refuse it.
  if (text.substr(0, 3) == "\xef\xbb\xbf") return error("malformed JSON");
  // One set of keys for each object still open, innermost last. Nested objects may thus reuse a
  // name: {"a":{"a":1}} passes, {"a":1,"a":2} does not.
  std::vector<std::set<std::string>> open_objects;
  bool repeated_key = false;
  auto watch = [&](int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start: open_objects.emplace_back(); break;
      case Event::object_end:
        if (!open_objects.empty()) open_objects.pop_back();
        break;
      case Event::key:
        if (!open_objects.empty() &&
            !open_objects.back().insert(parsed.get<std::string>()).second) {
          repeated_key = true;
        }
        break;
      default: break;
    }
    // True keeps the value. A repeated key is only noted, so parsing goes on and a later syntax
    // error is still found.
    return true;
  };
  nlohmann::json value;
  if (repeated == RepeatedKeys::Refuse) {
    value = nlohmann::json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/false);
  } else {
    // Without the callback a repeated key simply overwrites the earlier value.
    value = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  }
  // Malformed text is reported ahead of a repeated key when both occur.
  if (value.is_discarded()) return error("malformed JSON");
  if (repeated_key) return error("a key appears twice");
  return value;
}

std::string describe_type(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_float: return "floating point `" + value.dump() + "`";
    // dump() already adds the quotes and escapes, so no backticks are put around it.
    case nlohmann::json::value_t::string: return "string " + value.dump();
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    default: return "value";
  }
}

}  // namespace quillmar::json
