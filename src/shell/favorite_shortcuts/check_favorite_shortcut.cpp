/*
 * Tells whether a favourite could have an accelerator now, without changing the favourites' state.
 * The text is validated first, then compared with the shortcuts the program holds or wants, and
 * only then tried out with a real registration. That order keeps the trial away from keys already
 * in use here, which its release would otherwise drop.
 */
#include "shell/favorite_shortcuts/check_favorite_shortcut.h"

#include <algorithm>
#include <string>

#include "desktop/accelerator.h"
#include "shell/favorite_shortcuts/favorite_shortcut_sync.h"
#include "shell/shortcut/global_shortcut.h"
#include "shell/shortcut/main_shortcut.h"
#include "shell/shortcut/validate_accelerator.h"

namespace quillmar::shell::favorite_shortcuts {

using shortcut::ShortcutKind;
using shortcut::ShortcutStatus;

namespace {

// The caller holds the favourites lock throughout, so the lists cannot change between the
// comparisons and the trial. An empty id matches no pair that has an id, so every such pair counts
// as another favourite's.
ShortcutStatus check_locked(desktop::App& app, const FavoriteShortcutsData& data,
                            const std::optional<std::string>& main_accelerator,
                            const std::string& id, const std::string& text) {
  using Kind = shortcut::AcceleratorCheck::Kind;
  auto check = shortcut::validate_accelerator(text);
  if (check.kind == Kind::invalid) return {ShortcutKind::invalid, text};
  if (check.kind == Kind::reserved) return {ShortcutKind::reserved, text};

  auto same = [&](const ShortcutPair& pair) { return shortcut::same_shortcut(pair.second, text); };
  auto own = std::find_if(data.registered.begin(), data.registered.end(),
                          [&](const ShortcutPair& pair) { return pair.first == id && same(pair); });
  // The favourite's own key must be recognised before the tests below, which would report it as a
  // conflict with itself. The reply carries the text it was registered with, not the one asked
  // about.
  if (own != data.registered.end()) return {ShortcutKind::registered, own->second};
  if (main_accelerator && shortcut::same_shortcut(*main_accelerator, text)) {
    return {ShortcutKind::conflict, text};
  }
  if (std::any_of(data.registered.begin(), data.registered.end(), same)) {
    return {ShortcutKind::conflict, text};
  }
  // Asked for by another favourite counts as taken, even when that one did not get it.
  if (std::any_of(data.wanted.begin(), data.wanted.end(),
                  [&](const ShortcutPair& pair) { return pair.first != id && same(pair); })) {
    return {ShortcutKind::conflict, text};
  }
  // A refusal here means the key was not found in the program's own lists but still could not be
  // had.
  switch (shortcut::register_global_shortcut(app, text, id)) {
    case shortcut::RegisterOutcome::refused: return {ShortcutKind::conflict, text};
    case shortcut::RegisterOutcome::unparsable: return {ShortcutKind::invalid, text};
    case shortcut::RegisterOutcome::registered: break;
  }
  // Given back at once, so the reply describes this moment only; the later save has to register
  // the key again and can still fail.
  shortcut::unregister_global_shortcut(app, text);
  return {ShortcutKind::registered, text};
}

}  // namespace

ShortcutStatus check_favorite_shortcut(desktop::App& app, std::string_view id,
                                       std::string_view accelerator) {
  // Read before the favourites lock is taken, because the two shortcut states are locked in this
  // order and not together.
  auto main_accelerator = shortcut::get_main_accelerator(app);
  auto data = lock_favorite_shortcuts(app);
  return check_locked(app, *data, main_accelerator, std::string(id),
                      std::string(desktop::trim_accelerator(accelerator)));
}

}  // namespace quillmar::shell::favorite_shortcuts
