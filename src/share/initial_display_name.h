// The display name a run starts with, from the one saved in the settings.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::share {

// The saved name's visible characters, trimmed, cut to 32 characters and trimmed again: a
// stored name that is too long is shortened here, where saving it would refuse it.
std::string initial_display_name(std::string_view saved);

}  // namespace quillmar::share
