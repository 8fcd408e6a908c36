// What the scheme sends for an asset: its MIME type and, for the page, the policy tag.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::desktop::qt {

// By the path's extension; text types carry their charset. Unknown: application/octet-stream.
std::string mime_type_for(std::string_view path);

// Puts <meta http-equiv="Content-Security-Policy" content="..."> first inside <head> (or, for a
// page without a head tag, first after its doctype), so that the policy covers every element.
std::string with_security_policy(std::string_view html, std::string_view policy);

}  // namespace quillmar::desktop::qt
