#include "app/setup_app.h"

#include "app/perf_mode.h"
#include "app/secret_store.h"
#include "app/tray_menu.h"
#include "app/webhook_link_secret.h"
#include "build_settings.h"
#include "links/request/link_from_arguments.h"
#include "links/request/link_handling.h"
#include "links/request/links_state.h"
#include "persist/app_data_dir.h"
#include "persist/loaded_state.h"
#include "persist/persist_lock.h"
#include "persist/settings_file.h"
#include "persist/startup_recovered.h"
#include "share/initial_display_name.h"
#include "share/sharing.h"
#include "share/webhook_transport.h"
#include "shell/favorite_shortcuts/favorite_shortcut_sync.h"
#include "shell/popover/popover_state.h"
#include "shell/popover/show_popover.h"
#include "shell/shortcut/main_shortcut.h"
#include "shell/updates/installer_update_source.h"
#include "shell/updates/update_state.h"

namespace quillmar::app {

namespace {

// The display name as saved, read before loading may migrate or repair the settings: a file
// of an older schema gives none for this run.
std::string saved_display_name(desktop::App& app) {
  auto dir = persist::app_data_dir();
  if (!dir) return {};
  auto held = persist::hold_persist_lock(app);
  auto settings = persist::read_current_settings(*dir);
  if (!settings || !settings->discord_name) return {};
  return *settings->discord_name;
}

// Sharing starts off whatever the last run did; the delivery thread waits from here on.
void start_chat_sharing(desktop::App& app) {
  auto secrets = std::make_shared<KeychainSecretStore>(app.keychain(), app.context().identifier);
  auto name = saved_display_name(app);
  auto transport = std::make_shared<share::WebhookTransport>(app.http());
  share::start_sharing(app, std::make_shared<WebhookLinkSecret>(std::move(secrets)),
                       std::move(transport), build::webhook_hosts,
                       share::initial_display_name(name));
}

}  // namespace

Status setup_app(desktop::App& app, const shell::updates::UpdaterConfig& config) {
  (void)app.set_accessory_policy();
  start_chat_sharing(app);
  app.manage<shell::updates::UpdateState>(
      std::make_shared<shell::updates::InstallerUpdateSource>(app.update_installer(), config));

  // The tray icon with its menu; without it the program has no presence at all.
  if (auto built = build_tray(app); !built) return built;

  // Performance mode measures at once, with the popover up whatever takes the focus.
  if (perf_mode()) {
    app.state<shell::popover::PopoverState>().lock()->ignore_focus_loss = true;
    if (auto shown = shell::popover::show_popover(app); !shown) return shown;
  }

  // The persisted state. When it cannot be loaded at all, start-up goes on with the fallback
  // shortcut, no favourites and links allowed, and nothing is reported.
  persist::LoadedState loaded;
  if (auto state = persist::load_persisted_state(app)) {
    loaded = std::move(state.value());
    *app.state<persist::StartupRecovered>().lock() = loaded.recovered;
    app.state<links::Links>().lock()->allow_links = loaded.allow_links;
  }

  // The favourites that favourite links match.
  links::set_link_favorites(app, loaded.favorites);

  // The saved main shortcut, else the default one; the settings keep what the user saved.
  auto main_shortcut = shell::shortcut::set_main_shortcut(app, loaded.shortcut);
  if (main_shortcut.kind != shell::shortcut::ShortcutKind::registered &&
      loaded.shortcut != persist::default_main_shortcut) {
    (void)shell::shortcut::set_main_shortcut(app, persist::default_main_shortcut);
  }
  // The page reads the unavailable ids through load_state.
  (void)shell::favorite_shortcuts::register_favorite_shortcuts(app, loaded.favorites);

  // The program's own command line is held like any link of the start-up period, replacing
  // one that came earlier, and is decided with the saved switch and favourites in place.
  auto launch = links::repaired_arguments(app.launch_arguments());
  if (auto request = links::link_from_arguments(launch)) {
    links::handle_link_request(app, std::move(*request), links::arguments_byte_length(launch));
  }
  links::end_link_holding(app);
  return {};
}

}  // namespace quillmar::app
