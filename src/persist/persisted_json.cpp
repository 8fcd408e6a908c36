#include "persist/persisted_json.h"

#include "json/strict_json.h"

namespace quillmar::persist {

bool nesting_within(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

Result<nlohmann::json> parse_persisted_json(std::string_view text) {
  // A file saved by a text editor may start with a byte-order mark; JSON readers may ignore
  // it, and setting the user's file aside for it would be unkind.
  constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";
  if (text.substr(0, byte_order_mark.size()) == byte_order_mark)
    text.remove_prefix(byte_order_mark.size());
  if (!nesting_within(text, deepest_persisted_nesting)) return error("nested too deeply");
  return json::parse(text, json::RepeatedKeys::TakeLast);
}

std::string persisted_text(const nlohmann::ordered_json& record) {
  // Every text in a record came through a JSON reader, so it is valid UTF-8 already.
  return record.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace quillmar::persist
