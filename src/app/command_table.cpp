/*
 * Maps the command names the page can send to small lambdas that read the arguments and call the
 * code that does the work. A plain wrapper returns a Reply for dispatch_command_in to deliver; a
 * deferred one returns nothing and answers the request later, from a pool job or a callback. Where
 * a wrapper reads arguments itself, it does so before calling the body, and the first failed read
 * becomes the reply. The table is constant; wrappers that need shared state reach it through
 * r.app().
 */
#include "app/command_table.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/command_args.h"
#include "app/general_commands.h"
#include "app/get_diagnostics.h"
#include "app/load_state_command.h"
#include "app/save_allow_links_command.h"
#include "app/save_favorites_command.h"
#include "persist/favorite.h"
#include "persist/last_custom.h"
#include "persist/media_commands.h"
#include "persist/record_readers.h"
#include "persist/settings_commands.h"
#include "share/rolled_dice.h"
#include "share/share_roll.h"
#include "share/sharing.h"
#include "share/sharing_commands.h"
#include "shell/favorite_shortcuts/check_favorite_shortcut.h"
#include "shell/pending_roll_delivery.h"
#include "shell/picker/picker_grace.h"
#include "shell/popover/popover_commands.h"
#include "shell/shortcut/shortcut_commands.h"
#include "shell/shortcut/shortcut_status.h"
#include "shell/updates/update_check_due.h"
#include "shell/updates/update_commands.h"

namespace quillmar::app {

namespace {

using desktop::CommandRequest;
using desktop::Reply;

// Puts quotes round the word without escaping, so the word must hold no quote, backslash or
// control character; ok becomes a four-byte JSON string. install_update and both sharing callbacks
// answer through here.
Reply word_reply(std::string_view word) { return Reply::json("\"" + std::string(word) + "\""); }

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// CommandEntry. dispatch_command_in takes the first entry with a matching name, so a repeated name
// would never be reached, and it turns away names shorter than 8 or longer than 23 bytes: quit_app
// sits at the lower limit and check_favorite_shortcut at the upper.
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
    CommandEntry{"get_diagnostics", false,
                 [](const CommandRequest& r) { return get_diagnostics(r.app()); }},
    CommandEntry{"load_state", false, [](const CommandRequest& r) { return load_state(r.app()); }},
    CommandEntry{"save_shortcut", false,
                 [](const CommandRequest& r) {
                   auto shortcut = arg<std::string>(r, "shortcut");
                   if (!shortcut) return Reply::error(shortcut.error());
                   return persist::save_shortcut(r.app(), *shortcut);
                 }},
    CommandEntry{"save_three_d", false,
                 [](const CommandRequest& r) {
                   // Only a JSON boolean is accepted: the number 1 or the string "true" fails the
                   // read, and nothing is saved.
                   auto enabled = arg<bool>(r, "enabled");
                   if (!enabled) return Reply::error(enabled.error());
                   return persist::save_three_d(r.app(), *enabled);
                 }},
    CommandEntry{"save_favorites", false,
                 [](const CommandRequest& r) {
                   // The reader is chosen by type_identity of the vector, whose associated
                   // namespaces include persist; command_args.h itself reads only strings,
                   // booleans and numbers. After a good read the vector is moved into
                   // save_favorites, so favorites must not be used afterwards.
                   auto favorites = arg<std::vector<persist::Favorite>>(r, "favorites");
                   if (!favorites) return Reply::error(favorites.error());
                   return save_favorites(r.app(), std::move(*favorites));
                 }},
    CommandEntry{"save_appearance", false,
                 [](const CommandRequest& r) {
                   // Both colours are required and read in this order, so when both are absent the
                   // error names diceColor. save_appearance gets the pair or is not called.
                   auto dice_color = arg<std::string>(r, "diceColor");
                   if (!dice_color) return Reply::error(dice_color.error());
                   auto tray_color = arg<std::string>(r, "trayColor");
                   if (!tray_color) return Reply::error(tray_color.error());
                   return persist::save_appearance(r.app(), *dice_color, *tray_color);
                 }},
    CommandEntry{"save_sounds", false,
                 [](const CommandRequest& r) {
                   // All three switches must be sent on each call, even those that did not change;
                   // a missing naturalOne refuses the call although the other two read well.
                   auto dice = arg<bool>(r, "dice");
                   if (!dice) return Reply::error(dice.error());
                   auto natural_twenty = arg<bool>(r, "naturalTwenty");
                   if (!natural_twenty) return Reply::error(natural_twenty.error());
                   auto natural_one = arg<bool>(r, "naturalOne");
                   if (!natural_one) return Reply::error(natural_one.error());
                   return persist::save_sounds(r.app(), *dice, *natural_twenty, *natural_one);
                 }},
    CommandEntry{"save_allow_links", false,
                 [](const CommandRequest& r) {
                   auto allowed = arg<bool>(r, "allowed");
                   if (!allowed) return Reply::error(allowed.error());
                   return save_allow_links(r.app(), *allowed);
                 }},
    CommandEntry{"save_last_custom", false,
                 [](const CommandRequest& r) {
                   auto roll = arg<persist::LastCustom>(r, "roll");
                   if (!roll) return Reply::error(roll.error());
                   return persist::save_last_custom(r.app(), *roll);
                 }},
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
    CommandEntry{"hide_popover", false,
                 [](const CommandRequest& r) { return shell::popover::hide_popover(r.app()); }},
    CommandEntry{"set_popover_size", false,
                 [](const CommandRequest& r) {
                   // A whole number will do, so 414 reads as 414.0, but null or the string "414"
                   // is refused.
                   auto width = arg<double>(r, "width");
                   if (!width) return Reply::error(width.error());
                   auto height = arg<double>(r, "height");
                   if (!height) return Reply::error(height.error());
                   return shell::popover::set_popover_size(r.app(), *width, *height);
                 }},
    CommandEntry{"set_picker_open", false,
                 [](const CommandRequest& r) {
                   auto open = arg<bool>(r, "open");
                   if (!open) return Reply::error(open.error());
                   // kind may be absent or null, which value_or below turns into PickerKind::File;
                   // a value that is present but unreadable is an error, and set_picker_open is
                   // then not called.
                   auto kind = optional_arg<shell::picker::PickerKind>(r, "kind");
                   if (!kind) return Reply::error(kind.error());
                   shell::picker::set_picker_open(r.app(), *open,
                                                  kind->value_or(shell::picker::PickerKind::File));
                   return Reply::null();
                 }},
    CommandEntry{"take_pending_roll", false,
                 [](const CommandRequest& r) {
                   // The returned text goes out as it is, so take_pending_roll has to supply
                   // finished JSON, not a bare string.
                   return Reply::json(shell::pending::take_pending_roll(r.app()));
                 }},
    CommandEntry{"set_shortcut", false,
                 [](const CommandRequest& r) {
                   auto accelerator = arg<std::string>(r, "accelerator");
                   if (!accelerator) return Reply::error(accelerator.error());
                   return shell::shortcut::set_shortcut(r.app(), *accelerator);
                 }},
    CommandEntry{"shortcut_status", false,
                 [](const CommandRequest& r) { return shell::shortcut::shortcut_status(r.app()); }},
    CommandEntry{
        "check_favorite_shortcut", false,
        [](const CommandRequest& r) {
          // id is read first, so it is the key named when both are missing. The reply carries the
          // JSON text that write_shortcut_status_json makes of the result.
          auto id = arg<std::string>(r, "id");
          if (!id) return Reply::error(id.error());
          auto accelerator = arg<std::string>(r, "accelerator");
          if (!accelerator) return Reply::error(accelerator.error());
          return Reply::json(shell::shortcut::write_shortcut_status_json(
              shell::favorite_shortcuts::check_favorite_shortcut(r.app(), *id, *accelerator)));
        }},
    // Updates: the check and the install wait for the installer on the pool for blocking work.
    CommandEntry{"update_check_due", false,
                 [](const CommandRequest& r) {
                   // Spelled out as a JSON literal, since Reply::json is given text, not a bool.
                   return Reply::json(shell::updates::update_check_due(r.app()) ? "true" : "false");
                 }},
    CommandEntry{"check_for_update", true, nullptr,
                 [](const CommandRequest& r) {
                   // This runs inside the task that dispatch_command_in spawned and leaves the
                   // answer to the pool job. r is captured by copy because the task's own request
                   // may be gone by the time the job runs, and a reference would then dangle.
                   r.app().tasks().spawn_blocking(
                       [r] { r.answer(Reply::json(shell::updates::check_for_update(r.app()))); });
                 }},
    CommandEntry{"install_update", true, nullptr,
                 [](const CommandRequest& r) {
                   // Takes the same path as check_for_update, but the result is a bare word, so
                   // word_reply adds the quotes.
                   r.app().tasks().spawn_blocking(
                       [r] { r.answer(word_reply(shell::updates::install_update(r.app()))); });
                 }},
    CommandEntry{
        "restart_for_update", false,
        [](const CommandRequest& r) { return shell::updates::restart_for_update(r.app()); }},
    CommandEntry{"discord_status", false,
                 [](const CommandRequest& r) {
                   return share::discord_status(share::sharing_state(r.app()));
                 }},
    CommandEntry{"save_discord_webhook", false,
                 [](const CommandRequest& r) {
                   auto link = arg<std::string>(r, "link");
                   if (!link) return Reply::error(link.error());
                   return share::save_discord_webhook(share::sharing_state(r.app()), *link);
                 }},
    CommandEntry{"remove_discord_webhook", false,
                 [](const CommandRequest& r) {
                   return share::remove_discord_webhook(share::sharing_state(r.app()));
                 }},
    CommandEntry{"set_sharing", false,
                 [](const CommandRequest& r) {
                   auto on = arg<bool>(r, "on");
                   if (!on) return Reply::error(on.error());
                   return share::set_sharing(share::sharing_state(r.app()), *on);
                 }},
    CommandEntry{"save_discord_name", false,
                 [](const CommandRequest& r) {
                   auto name = arg<std::string>(r, "name");
                   if (!name) return Reply::error(name.error());
                   return share::save_discord_name(r.app(), share::sharing_state(r.app()), *name);
                 }},
    CommandEntry{"send_discord_test", true, nullptr,
                 [](const CommandRequest& r) {
                   // The outcome arrives through the callback, so the wrapper answers nothing
                   // itself. The callback holds its own copy of r and has to run exactly once for
                   // the page to get its one reply.
                   share::send_discord_test(
                       r.app().tasks(), share::shared_sharing_state(r.app()),
                       [r](share::TestOutcome outcome) {
                         r.answer(word_reply(share::test_outcome_word(outcome)));
                       });
                 }},
    CommandEntry{"share_roll", true, nullptr,
                 [](const CommandRequest& r) {
                   // A bad roll is answered here, and the return keeps share_roll from starting,
                   // so this path also answers once. On the good path only the callback answers.
                   auto roll = arg<share::RolledDice>(r, "roll");
                   if (!roll) return r.answer(Reply::error(roll.error()));
                   share::share_roll(r.app().tasks(), share::shared_sharing_state(r.app()), *roll,
                                     [r](share::ShareOutcome outcome) {
                                       r.answer(word_reply(share::share_outcome_word(outcome)));
                                     });
                 }},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const CommandEntry> command_table() { return commands; }

}  // namespace quillmar::app
