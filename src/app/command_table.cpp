#include "app/command_table.h"

#include <array>

#include "app/command_args.h"
#include "app/general_commands.h"

namespace quillmar::app {

namespace {

using desktop::CommandRequest;
using desktop::Reply;

constexpr std::array commands{
    CommandEntry{"quit_app", false, [](const CommandRequest& r) { return quit_app(r.app()); }},
    CommandEntry{"app_info", false, [](const CommandRequest& r) { return app_info(r.app()); }},
    CommandEntry{"perf_mode", false, [](const CommandRequest&) { return perf_mode_command(); }},
    CommandEntry{"perf_report", false,
                 [](const CommandRequest& r) {
                   auto report = arg<std::string>(r, "report");
                   if (!report) return Reply::error(report.error());
                   return perf_report(r.app(), *report);
                 }},
};

}  // namespace

std::span<const CommandEntry> command_table() { return commands; }

}  // namespace quillmar::app
