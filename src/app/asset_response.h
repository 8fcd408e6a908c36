// What the page's scheme sends for an asset: its MIME type and, for a document, the policy tag.
#pragma once

#include <string>
#include <string_view>

#include "desktop/app_context.h"

namespace quillmar::app {

// By the path's extension; text types carry their charset. Unknown: application/octet-stream.
std::string mime_type_for(std::string_view path);

// Puts <meta http-equiv="Content-Security-Policy" content="..."> first inside <head> (or, for a
// page without a head tag, first after its doctype), so that the policy covers every element.
std::string with_security_policy(std::string_view html, std::string_view policy);

// Both of the above for `body` served at `path`; the shell's AssetResponder.
desktop::AssetResponse asset_response(std::string_view path, std::string body, bool document,
                                      std::string_view policy);

}  // namespace quillmar::app
