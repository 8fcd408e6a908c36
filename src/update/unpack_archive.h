// Unpacks a verified tar.gz into an empty folder, refusing anything that could reach outside it
// or carry privileges: absolute member paths, ".." components, symbolic links that resolve
// outside the folder, hard links, devices, FIFOs, sockets, set-user-id and set-group-id bits,
// and a member that appears twice. Permissions lose group and other write; owners are not kept.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quillmar::update {

// A member's path made relative and plain ("./a//b/" gives "a/b"; the folder itself gives "");
// an error for an absolute path or a ".." component.
Result<std::string> member_path(std::string_view name);

// On an error the folder may hold part of the archive: the caller removes it.
Status unpack_archive(std::string_view archive, const std::filesystem::path& into);

}  // namespace quillmar::update
