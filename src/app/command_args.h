// Typed readers for command arguments. A failed read carries the full invalid-arguments text,
// so a wrapper only forwards it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "desktop/command.h"
#include "json/strict_json.h"

namespace quillmar::app {

// How one JSON value reads as T; the error is the reader's own text.
// Records (favourites, rolls) add overloads of read_value next to their types.
inline Result<std::string> read_value(const nlohmann::json& v, std::type_identity<std::string>) {
  if (v.is_string()) return v.get<std::string>();
  return error("invalid type: " + json::describe_type(v) + ", expected a string");
}
inline Result<bool> read_value(const nlohmann::json& v, std::type_identity<bool>) {
  if (v.is_boolean()) return v.get<bool>();
  return error("invalid type: " + json::describe_type(v) + ", expected a boolean");
}
inline Result<double> read_value(const nlohmann::json& v, std::type_identity<double>) {
  if (v.is_number()) return v.get<double>();
  return error("invalid type: " + json::describe_type(v) + ", expected f64");
}

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reader_text);
std::string missing_key_text(std::string_view command, std::string_view key);

// A required argument of `command`, out of its arguments object.
template <class T>
Result<T> arg(const nlohmann::json& args, std::string_view command, std::string_view key) {
  auto it = args.find(key);  // end() for anything but an object
  if (it == args.end()) {
    return error(invalid_args_text(key, command, missing_key_text(command, key)));
  }
  auto value = read_value(*it, std::type_identity<T>{});
  if (!value) return error(invalid_args_text(key, command, value.error()));
  return std::move(value.value());
}

// A required argument.
template <class T>
Result<T> arg(const desktop::CommandRequest& request, std::string_view key) {
  return arg<T>(request.args(), request.name(), key);
}

// An optional argument: absent or null reads as none.
template <class T>
Result<std::optional<T>> optional_arg(const desktop::CommandRequest& request,
                                      std::string_view key) {
  const auto& args = request.args();
  auto it = args.find(key);
  if (it == args.end() || it->is_null()) return std::optional<T>{};
  auto value = read_value(*it, std::type_identity<T>{});
  if (!value) return error(invalid_args_text(key, request.name(), value.error()));
  return std::optional<T>(std::move(value.value()));
}

}  // namespace quillmar::app
