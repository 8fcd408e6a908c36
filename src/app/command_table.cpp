#include "app/command_table.h"

#include <array>

#include "app/command_args.h"
#include "app/general_commands.h"
#include "persist/load_state_command.h"
#include "persist/media_commands.h"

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
    CommandEntry{"load_state", false,
                 [](const CommandRequest& r) { return persist::load_state(r.app()); }},
    CommandEntry{"save_tray_image", false,
                 [](const CommandRequest& r) { return persist::save_tray_image(r); }},
    CommandEntry{"load_tray_image", false,
                 [](const CommandRequest& r) { return persist::load_tray_image(r); }},
    CommandEntry{"remove_tray_image", false,
                 [](const CommandRequest& r) { return persist::remove_tray_image(r); }},
    CommandEntry{"save_sound", false,
                 [](const CommandRequest& r) { return persist::save_sound(r); }},
    CommandEntry{"load_sound", false,
                 [](const CommandRequest& r) {
                   auto slot = arg<std::string>(r, "slot");
                   if (!slot) return Reply::error(slot.error());
                   return persist::load_sound(r, *slot);
                 }},
    CommandEntry{"remove_sound", false,
                 [](const CommandRequest& r) {
                   auto slot = arg<std::string>(r, "slot");
                   if (!slot) return Reply::error(slot.error());
                   return persist::remove_sound(r, *slot);
                 }},
};

}  // namespace

std::span<const CommandEntry> command_table() { return commands; }

}  // namespace quillmar::app
