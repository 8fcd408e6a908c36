// Strict typed reading of persisted records, shared by the files and by command arguments.
// A record reads from an object by its keys (unknown keys ignored, null meaning absent for an
// optional field) or from an array of its values in declared order, where optional values may be
// left off the end. Error texts are the reader's own; they are never shown to the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "json/strict_json.h"

namespace quillmar::persist {

// A non-negative integer written without fraction or exponent ("-0" included), else none.
std::optional<std::uint64_t> whole_number(const nlohmann::json& value);

Result<std::string> read_value(const nlohmann::json& value, std::type_identity<std::string>);
Result<bool> read_value(const nlohmann::json& value, std::type_identity<bool>);
Result<std::uint32_t> read_value(const nlohmann::json& value, std::type_identity<std::uint32_t>);
Result<std::uint64_t> read_value(const nlohmann::json& value, std::type_identity<std::uint64_t>);

// A JSON array of T, each element read by T's own reader.
template <class T>
Result<std::vector<T>> read_value(const nlohmann::json& value, std::type_identity<std::vector<T>>) {
  if (!value.is_array()) {
    return error("invalid type: " + json::describe_type(value) + ", expected a sequence");
  }
  std::vector<T> items;
  items.reserve(value.size());
  for (const auto& element : value) {
    auto item = read_value(element, std::type_identity<T>{});
    if (!item) return error(item.error());
    items.push_back(std::move(item.value()));
  }
  return items;
}

// The fields of one record value, by their declared positions.
class RecordFields {
 public:
  // `record` names the record in errors ("struct Favorite"); `keys` are in declared order and the
  // first `required` of them cannot be left out.
  static Result<RecordFields> of(const nlohmann::json& value, std::string_view record,
                                 std::span<const std::string_view> keys, std::size_t required);

  // The field's value as given (possibly null); nullptr when it is not there at all.
  const nlohmann::json* get(std::size_t index) const { return values_[index]; }
  std::string_view key(std::size_t index) const { return keys_[index]; }

 private:
  std::span<const std::string_view> keys_;
  std::vector<const nlohmann::json*> values_;
};

// A required field: there, and of its type (null is a wrong type here).
template <class T>
Status read_field(const RecordFields& fields, std::size_t index, T& out) {
  const nlohmann::json* value = fields.get(index);
  if (value == nullptr) return error("missing field `" + std::string(fields.key(index)) + "`");
  auto read = read_value(*value, std::type_identity<T>{});
  if (!read) return error(read.error());
  out = std::move(read.value());
  return {};
}

// An optional field: missing or null is absent, anything else must have its type.
template <class T>
Status read_field(const RecordFields& fields, std::size_t index, std::optional<T>& out) {
  const nlohmann::json* value = fields.get(index);
  if (value == nullptr || value->is_null()) {
    out.reset();
    return {};
  }
  auto read = read_value(*value, std::type_identity<T>{});
  if (!read) return error(read.error());
  out = std::move(read.value());
  return {};
}

}  // namespace quillmar::persist
