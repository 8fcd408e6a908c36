/*
 * Puts the process together before its event loop starts: services, shared states, handlers and
 * the start-up hook go onto the shell, then the context is built and handed to build, and the loop
 * takes over. The states are registered before the command handler is set, because commands look
 * them up in the application. A missing context or a failed build ends the process instead of
 * returning to the caller.
 */
#include "app/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/app_context.h"
#include "app/dispatch_command.h"
#include "app/page_services.h"
#include "app/setup_app.h"
#include "base/fatal.h"
#include "links/request/links_state.h"
#include "persist/app_data_dir.h"
#include "persist/persist_lock.h"
#include "persist/startup_recovered.h"
#include "shell/favorite_shortcuts/favorite_shortcuts_state.h"
#include "shell/pending_rolls.h"
#include "shell/picker/picker_state.h"
#include "shell/popover/popover_state.h"
#include "shell/popover/popover_window_events.h"
#include "shell/shortcut/shortcut_registry.h"
#include "shell/shortcut/shortcut_state.h"
#include "shell/updates/updater_config.h"

namespace quillmar::app {

namespace {

// 8388608 bytes, the 8 MiB that the failure texts below name.
constexpr std::size_t context_stack_bytes = 8 * 1024 * 1024;

// The context is built on a thread of its own with a generous stack, as the shell expects.
desktop::AppContext build_context_on_large_stack() {
  // The job lives in this function's frame and the thread writes into it through a pointer, so the
  // function must not return before the join.
  struct Job {
    std::optional<desktop::AppContext> context;
  } job;
  pthread_attr_t attributes;
  pthread_t thread;
  // The pthread calls return an error number and do not report through errno, so anything but 0 is
  // a failure.
  if (pthread_attr_init(&attributes) != 0 ||
      pthread_attr_setstacksize(&attributes, context_stack_bytes) != 0) {
    fatal("unable to create thread with 8MiB stack");
  }
  auto body = [](void* raw) -> void* {
    static_cast<Job*>(raw)->context = build_app_context();
    return nullptr;
  };
  if (pthread_create(&thread, &attributes, body, &job) != 0) {
    fatal("unable to create thread with 8MiB stack");
  }
  // The attributes matter only while the thread is being created, so they can be destroyed while
  // it still runs.
  pthread_attr_destroy(&attributes);
  // Besides waiting, the join makes the thread's write to the job visible here; reading the
  // context earlier would be a data race.
  pthread_join(thread, nullptr);
  if (!job.context) {
    std::fputs("the generated application context failed during its creation\n", stderr);
    std::exit(101);
  }
  return std::move(*job.context);
}

}  // namespace

void register_states(desktop::App& app) {
  app.manage<shell::popover::PopoverState>();
  app.manage<shell::picker::PickerState>();
  // Built from the application's global shortcuts, which run adds to the shell before it registers
  // the states.
  app.manage<shell::shortcut::ShortcutRegistry>(app.global_shortcuts());
  app.manage<shell::shortcut::ShortcutState>();
  app.manage<shell::favorite_shortcuts::FavoriteShortcuts>();
  app.manage<shell::pending::PendingRolls>();
  app.manage<links::Links>();
  app.manage<persist::PersistLock>();
  app.manage<persist::StartupRecovered>();
}

int run(desktop::Shell& shell) {
  auto config = shell::updates::load_updater_config();

  shell.add_single_instance(handle_second_instance);
  shell.add_global_shortcuts();
  shell.add_clipboard();
  shell.add_opener();
  shell.add_updater(config.pubkey);

  auto& app = shell.app();
  register_states(app);

  shell.set_window_event_handler(shell::popover::handle_popover_window_event);
  shell.set_command_handler(dispatch_command);
  shell.set_page_service_handler(answer_page_service);
  // The hook runs once; its copy of the configuration goes with it.
  auto hook_config = std::make_shared<std::optional<shell::updates::UpdaterConfig>>(config);
  // The hook holds a shared pointer, so copies of it share one optional, and a second call through
  // any copy finds it empty.
  shell.set_setup_hook([hook_config](desktop::App& hooked) -> Status {
    if (!*hook_config) return error("the start-up hook ran twice");
    auto taken = std::move(**hook_config);
    // Moving the value out leaves the optional engaged; this reset is what lets the check above
    // recognise a second call.
    hook_config->reset();
    return setup_app(hooked, taken);
  });

  auto context = build_context_on_large_stack();
  // The page's storage follows the settings' directory rule, so the two never part ways.
  if (auto dir = persist::app_data_dir()) context.data_dir = *dir;
  if (auto built = shell.build(std::move(context)); !built) {
    fatal("error while building the application: " + built.error());
  }
  return shell.run(handle_run_event);
}

}  // namespace quillmar::app
