// Lock order of the shared state objects (every one sits behind its own mutex).
//
//   PersistLock  ->  Links  ->  ShortcutState  ->  FavoriteShortcuts
//
// - PersistLock comes first: save_favorites holds it across the favourites write and then
//   takes Links and the favourite-shortcut synchronisation.
// - ShortcutState before FavoriteShortcuts.
// - Links is held only while a link request is decided, never while its action runs.
// - get_diagnostics takes PopoverState, then ShortcutState, then Links, each released before
//   the next, and none across the monitor query or the writing of its reply.
// - The chat state lock (ShareState::chat_mutex, share/share_state.h) is a leaf: never held
//   together with PersistLock or any other lock, and never across a keychain call, a settings
//   file access or a post. save_discord_name takes PersistLock and then, once it is released,
//   the chat state lock. Sharing's worker mutex is taken alone, when Sharing goes away.
// - PopoverState, PickerState and PendingRolls are leaves: each is locked alone for a few
//   field reads or writes, never together with any other state lock, and never across a
//   window operation, a monitor or tray query, an emit or a post to the main thread.
// - StartupRecovered is locked alone.
// - UpdateState's offered version and the update source's cached update are leaves: each is
//   locked alone to copy or replace its value, never across an installer call and never
//   together with PersistLock, which check_for_update takes only after both are released.
// - ShortcutRegistry is a leaf: locked alone for its own bookkeeping, never across a call to
//   the system's shortcut service or a shortcut's handler.
#pragma once
