// Puts a verified archive in place as versions/<version> and makes `current` name it.
//
// The archive is unpacked into the staging folder, which must then hold the program; the folder
// is renamed to versions/<version> and a new link is renamed over `current`, so `current` always
// names a complete version. Any failure leaves `current` and the other versions as they were and
// removes the staging folder; one that a killed install left behind is removed by the next.
#pragma once

#include <string_view>

#include "base/result.h"
#include "update/installed_layout.h"

namespace quillmar::update {

// `version` must be a plain folder name (a semantic version is one).
Status install_version(const InstalledLayout& layout, std::string_view version,
                       std::string_view archive);

}  // namespace quillmar::update
