// What Qt and its web engine read before they start, set once at the top of the program.
#pragma once

namespace quillmar::desktop::qt {

// The runtime directory, the web engine's sandbox and GPU flags, the tests' debugging port, the
// logging rules, the page's URL scheme and the shared GL contexts. Before any Qt object exists.
void prepare_process_environment();

}  // namespace quillmar::desktop::qt
