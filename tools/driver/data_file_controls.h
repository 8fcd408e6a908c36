// Driver controls over the files of the data directory: put a file in place, show one, list
// them, and make writes fail with an obstacle (a directory where the temporary file must go, or
// a file where the directory must go), since permission bits do not stop root.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quillmar::driver {

// None when `key` is not one of these controls; else the line to print (empty for none).
//   {"putFile":{"name":N,"text":T}}  also "base64":B, "directory":true or "link":TARGET
//   {"readFile":N}    -> {"file":N,"text":T} (or "base64", "absent":true, "directory":true)
//   {"listFiles":true} -> {"files":[...]}
//   {"failWrites":N}  writes of N fail; "." makes the data directory impossible to create;
//   {"failWrites":null} takes every obstacle away again.
std::optional<std::string> apply_data_file_control(const std::string& key,
                                                   const nlohmann::json& value);

}  // namespace quillmar::driver
