// The compiled application context handed to the shell's builder.
#pragma once

#include <string>

#include "desktop/app_context.h"

namespace quillmar::app {

desktop::AppContext build_app_context();

// The page's content security policy, directives in their fixed order.
std::string content_security_policy();

}  // namespace quillmar::app
