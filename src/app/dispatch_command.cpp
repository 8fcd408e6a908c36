/*
 * Finds the table entry for a request's name and runs it in place, as a spawned task, or as a
 * deferred task that answers by itself; a false result means nothing was run or answered.
 */
#include "app/dispatch_command.h"

#include "desktop/app.h"

namespace quillmar::app {

namespace {
// Command names are 8 to 23 bytes long; anything else is not looked at further.
constexpr std::size_t shortest_name = 8;
constexpr std::size_t longest_name = 23;
}  // namespace

bool dispatch_command_in(std::span<const CommandEntry> table, desktop::CommandRequest request) {
  const auto& name = request.name();
  if (name.size() < shortest_name || name.size() > longest_name) return false;
  for (const auto& entry : table) {
    if (entry.name.size() != name.size() || entry.name != name) continue;
    // Tested before asynchronous, because a deferred entry is marked asynchronous too and its
    // wrapper is null.
    if (entry.deferred) {
      // The pointer is copied so that the task does not depend on the table outliving this call.
      auto deferred = entry.deferred;
      request.app().tasks().spawn([request, deferred] { deferred(request); });
    } else if (entry.asynchronous) {
      auto wrapper = entry.wrapper;
      request.app().tasks().spawn([request, wrapper] { request.answer(wrapper(request)); });
    } else {
      request.answer(entry.wrapper(request));
    }
    return true;
  }
  return false;
}

bool dispatch_command(desktop::CommandRequest request) {
  return dispatch_command_in(command_table(), std::move(request));
}

}  // namespace quillmar::app
