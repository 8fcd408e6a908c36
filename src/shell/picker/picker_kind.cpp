/*
 * Reads the JSON `kind` argument as a PickerKind from either of its two forms. Both end in
 * kind_named, so they accept the same names and give the same error for an unknown one.
 */
#include "shell/picker/picker_kind.h"

#include <string>

#include "json/strict_json.h"

namespace quillmar::shell::picker {

namespace {

Result<PickerKind> kind_named(const std::string& name) {
  if (name == "file") return PickerKind::File;
  if (name == "color") return PickerKind::Color;
  return error("unknown variant `" + name + "`, expected `file` or `color`");
}

}  // namespace

Result<PickerKind> read_value(const nlohmann::json& value, std::type_identity<PickerKind>) {
  if (value.is_string()) return kind_named(value.get<std::string>());
  if (value.is_object()) {
    if (value.size() != 1) return error("invalid value: map, expected map with a single key");
    // The key is judged before its value, so {"other": 1} reports the unknown variant and not the
    // wrong type.
    auto kind = kind_named(value.begin().key());
    if (!kind) return kind;
    if (!value.begin().value().is_null()) {
      return error("invalid type: " + json::describe_type(value.begin().value()) +
                   ", expected unit");
    }
    return kind;
  }
  return error("invalid type: " + json::describe_type(value) + ", expected string or map");
}

}  // namespace quillmar::shell::picker
