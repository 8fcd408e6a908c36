/*
 * Turns parsed JSON values into typed ones without conversions, and lays a record's object or
 * array form out by field position. RecordFields::of only locates the values; read_field then
 * picks the read_value overload for each field's type. Failures come back as error results, with a
 * wrong type worded differently from a number out of range.
 */
#include "persist/record_readers.h"

#include <limits>

namespace quillmar::persist {

namespace {

Error wrong_type(const nlohmann::json& value, std::string_view expected) {
  return error("invalid type: " + json::describe_type(value) + ", expected " +
               std::string(expected));
}

// Integers only: a number written with a fraction or an exponent is refused.
template <class Unsigned>
Result<Unsigned> read_unsigned(const nlohmann::json& value, std::string_view name) {
  // For u32, 4294967295 is returned and 4294967296 is an invalid value; without this comparison
  // the cast would wrap it to 0.
  if (auto number = whole_number(value)) {
    if (*number <= std::numeric_limits<Unsigned>::max()) return static_cast<Unsigned>(*number);
    return error("invalid value: " + json::describe_type(value) + ", expected " +
                 std::string(name));
  }
  // Only negative integers get here, such as -1: the right type but out of range. Numbers like 1.5
  // fall through to the wrong-type error.
  if (value.is_number_integer()) {
    return error("invalid value: " + json::describe_type(value) + ", expected " +
                 std::string(name));
  }
  return wrong_type(value, name);
}

}  // namespace

std::optional<std::uint64_t> whole_number(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  // Zero can also be held as a signed integer, which is how "-0" arrives; other signed values are
  // left to the caller to refuse.
  if (value.is_number_integer() && value.get<std::int64_t>() == 0) return 0;
  return std::nullopt;
}

Result<std::string> read_value(const nlohmann::json& value, std::type_identity<std::string>) {
  if (value.is_string()) return value.get<std::string>();
  return wrong_type(value, "a string");
}

Result<bool> read_value(const nlohmann::json& value, std::type_identity<bool>) {
  if (value.is_boolean()) return value.get<bool>();
  return wrong_type(value, "a boolean");
}

Result<std::uint32_t> read_value(const nlohmann::json& value, std::type_identity<std::uint32_t>) {
  return read_unsigned<std::uint32_t>(value, "u32");
}

Result<std::uint64_t> read_value(const nlohmann::json& value, std::type_identity<std::uint64_t>) {
  return read_unsigned<std::uint64_t>(value, "u64");
}

// The result holds pointers into value and a view of keys, so both must outlive it; a temporary
// passed for either would leave it dangling.
Result<RecordFields> RecordFields::of(const nlohmann::json& value, std::string_view record,
                                      std::span<const std::string_view> keys,
                                      std::size_t required) {
  RecordFields fields;
  fields.keys_ = keys;
  // A null pointer marks a field that is not there, which lets read_field tell a missing field
  // from a JSON null.
  fields.values_.assign(keys.size(), nullptr);
  if (value.is_object()) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      auto found = value.find(keys[i]);
      if (found != value.end()) fields.values_[i] = &*found;
    }
    // required is not consulted for objects: a key left out stays a null pointer, and read_field
    // reports it by name if the field is not optional.
    return fields;
  }
  if (value.is_array()) {
    // With 3 keys and 3 required, an array of 2 is refused here and one of 4 just below. Had only
    // 2 been required, the array of 2 would pass with its third field absent.
    if (value.size() < required) {
      return error("invalid length " + std::to_string(value.size()) + ", expected " +
                   std::string(record) + " with " + std::to_string(keys.size()) + " elements");
    }
    if (value.size() > keys.size()) {
      return error("invalid length " + std::to_string(value.size()) +
                   ", expected fewer elements in array");
    }
    for (std::size_t i = 0; i < value.size(); ++i) fields.values_[i] = &value[i];
    return fields;
  }
  return wrong_type(value, record);
}

}  // namespace quillmar::persist
