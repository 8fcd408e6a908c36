// The kind of native picker the interface reports: a file dialog or a colour panel.
#pragma once

#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace quillmar::shell::picker {

enum class PickerKind { File, Color };

// The `kind` argument: "file" or "color", or a map with that single key and a null value.
// Found by the command argument readers through the type it reads.
Result<PickerKind> read_value(const nlohmann::json& value, std::type_identity<PickerKind>);

}  // namespace quillmar::shell::picker
