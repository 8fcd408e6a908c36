/*
 * Grabs shortcut keys on the X root window and turns their key events into Pressed and Released
 * calls to one handler. x_key() maps an accelerator to a keycode and modifier mask; grab() takes
 * that key in four lock-key variants but remembers it once in grabs_, where nativeEventFilter()
 * looks presses up after dropping the lock bits. Registering and unregistering go through main_,
 * while release_all() and the filter touch grabs_ directly. The first successful grab installs the
 * event filter, which stays until destruction.
 */
#include "desktop/qt/x11/x11_global_shortcuts.h"

#include "desktop/qt/x11/x11_connection.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/keysym.h>
#include <linux/input-event-codes.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmar::desktop::qt {

namespace {

using x11::connection;
using x11::root_window;

// The core protocol's BadAccess, which a grab returns when another client already holds that key
// and modifier combination.
constexpr std::uint8_t bad_access = 10;
// X keycodes are the kernel's input codes plus 8; the web view derives KeyboardEvent.code from
// the same numbers, so the key recorded is the key grabbed, whatever the layout.
constexpr int evdev_offset = 8;

// Ties an accelerator's key name to a kernel input code, which stands for a physical key rather
// than the character it types.
struct KeyPosition {
  std::string_view name;
  int code;
};

// clang-format off
constexpr std::array<KeyPosition, 66> key_positions{{
    {"A", KEY_A},         {"B", KEY_B},           {"C", KEY_C},       {"D", KEY_D},
    {"E", KEY_E},         {"F", KEY_F},           {"G", KEY_G},       {"H", KEY_H},
    {"I", KEY_I},         {"J", KEY_J},           {"K", KEY_K},       {"L", KEY_L},
    {"M", KEY_M},         {"N", KEY_N},           {"O", KEY_O},       {"P", KEY_P},
    {"Q", KEY_Q},         {"R", KEY_R},           {"S", KEY_S},       {"T", KEY_T},
    {"U", KEY_U},         {"V", KEY_V},           {"W", KEY_W},       {"X", KEY_X},
    {"Y", KEY_Y},         {"Z", KEY_Z},           {"0", KEY_0},       {"1", KEY_1},
    {"2", KEY_2},         {"3", KEY_3},           {"4", KEY_4},       {"5", KEY_5},
    {"6", KEY_6},         {"7", KEY_7},           {"8", KEY_8},       {"9", KEY_9},
    {"F1", KEY_F1},       {"F2", KEY_F2},         {"F3", KEY_F3},     {"F4", KEY_F4},
    {"F5", KEY_F5},       {"F6", KEY_F6},         {"F7", KEY_F7},     {"F8", KEY_F8},
    {"F9", KEY_F9},       {"F10", KEY_F10},       {"F11", KEY_F11},   {"F12", KEY_F12},
    {"Space", KEY_SPACE}, {"Enter", KEY_ENTER},   {"Tab", KEY_TAB},   {"Backspace", KEY_BACKSPACE},
    {"Delete", KEY_DELETE}, {"Home", KEY_HOME},   {"End", KEY_END},   {"PageUp", KEY_PAGEUP},
    {"PageDown", KEY_PAGEDOWN}, {"Up", KEY_UP},   {"Down", KEY_DOWN}, {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT}, {"-", KEY_MINUS},       {"=", KEY_EQUAL},   {",", KEY_COMMA},
    {".", KEY_DOT},       {"/", KEY_SLASH},
}};
// clang-format on

struct XKey {
  // KEY_A is 30, so "A" has keycode 38. The highest code in the table, KEY_DELETE at 111, gives
  // 119, so the narrowing to 8 bits loses nothing.
  std::uint8_t keycode;
  std::uint16_t modifiers;
};

std::optional<XKey> x_key(const Accelerator& accelerator) {
  // The match is exact, so "a" is not found although "A" is; an unknown name gives nullopt.
  auto position = std::find_if(key_positions.begin(), key_positions.end(),
                               [&](const KeyPosition& p) { return p.name == accelerator.key; });
  if (position == key_positions.end()) return std::nullopt;
  std::uint16_t modifiers = 0;
  // Alt is taken to be Mod1 and Super Mod4. Control with Alt, for example, gives 4 | 8 = 12.
  if (accelerator.modifiers & modifier_control) modifiers |= XCB_MOD_MASK_CONTROL;
  if (accelerator.modifiers & modifier_alt) modifiers |= XCB_MOD_MASK_1;
  if (accelerator.modifiers & modifier_shift) modifiers |= XCB_MOD_MASK_SHIFT;
  if (accelerator.modifiers & modifier_super) modifiers |= XCB_MOD_MASK_4;
  return XKey{static_cast<std::uint8_t>(position->code + evdev_offset), modifiers};
}

// The grab of this key with these modifiers, or end().
template <class Grabs>
auto find_grab(Grabs& grabs, std::uint8_t keycode, std::uint16_t modifiers) {
  // Compares with the mask as stored, without lock bits, so callers must strip those from an
  // event's state first.
  return std::find_if(grabs.begin(), grabs.end(), [&](const auto& g) {
    return g.keycode == keycode && g.modifiers == modifiers;
  });
}

// Applied to an event's state, this keeps only the bits a shortcut can have. Control with NumLock
// on Mod2 arrives as 0x14, and 0x14 & 0x4D leaves 0x04, the stored mask for Control.
constexpr std::uint16_t shortcut_modifiers =
    XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;

// The modifier bit NumLock sets on this server (Mod2 almost everywhere).
std::uint16_t num_lock_mask(xcb_connection_t* c) {
  // Stays in force when either reply fails or no modifier key carries Num_Lock.
  std::uint16_t mask = XCB_MOD_MASK_2;
  const xcb_setup_t* setup = xcb_get_setup(c);
  auto first = setup->min_keycode;
  auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  auto* keys =
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr);
  auto* mods = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
  if (keys && mods && keys->keysyms_per_keycode > 0) {
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(keys);
    const xcb_keycode_t* modifier_keys = xcb_get_modifier_mapping_keycodes(mods);
    int per_modifier = mods->keycodes_per_modifier;
    // The eight rows are Shift, Lock, Control and Mod1 to Mod5 in bit order, so the row number is
    // the bit number: row 4 gives 1 << 4 = 16, which is Mod2.
    for (int row = 0; row < 8; ++row) {
      for (int i = 0; i < per_modifier; ++i) {
        xcb_keycode_t keycode = modifier_keys[row * per_modifier + i];
        // Unused slots hold keycode 0, below the first valid keycode. Skipping them keeps the
        // index into the keysym table in range.
        if (keycode < first || keycode >= first + count) continue;
        for (int level = 0; level < keys->keysyms_per_keycode; ++level) {
          // The table holds one run of keysyms per keycode. With first = 8 and 7 keysyms each,
          // keycode 77 starts at (77 - 8) * 7 = 483.
          if (syms[(keycode - first) * keys->keysyms_per_keycode + level] == XK_Num_Lock) {
            mask = static_cast<std::uint16_t>(1u << row);
          }
        }
      }
    }
  }
  std::free(keys);
  std::free(mods);
  return mask;
}

// The four variants of one grab: as is, with NumLock, with CapsLock, with both.
std::array<std::uint16_t, 4> lock_variants(xcb_connection_t* c, std::uint16_t modifiers) {
  // X matches a grab's modifiers exactly, so a grab of Control alone would not fire while NumLock
  // is on. With NumLock on Mod2, Control (4) becomes 4, 20, 6 and 22.
  std::uint16_t num = num_lock_mask(c);
  std::uint16_t caps = XCB_MOD_MASK_LOCK;
  return {modifiers, static_cast<std::uint16_t>(modifiers | num),
          static_cast<std::uint16_t>(modifiers | caps),
          static_cast<std::uint16_t>(modifiers | num | caps)};
}

void ungrab_variants(xcb_connection_t* c, xcb_window_t root, const XKey& key) {
  for (auto modifiers : lock_variants(c, key.modifiers)) {
    xcb_ungrab_key(c, key.keycode, root, modifiers);
  }
  // The ungrabs are only queued in xcb's output buffer until this sends them.
  xcb_flush(c);
}

constexpr const char* no_x11_text = "global shortcuts need an X11 display";

}  // namespace

X11GlobalShortcuts::X11GlobalShortcuts(MainThread& main) : main_(main) {}

X11GlobalShortcuts::~X11GlobalShortcuts() {
  // At exit the application object may already be gone, and then there is nothing to remove the
  // filter from. Grabs are not given back here; release_all() does that.
  if (filter_installed_ && QCoreApplication::instance()) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

void X11GlobalShortcuts::set_key_handler(ShortcutKeyHandler handler) {
  key_handler_ = std::move(handler);
}

Status X11GlobalShortcuts::register_shortcut(const Accelerator& accelerator) {
  // The accelerator is captured by value, so the task does not hold on to the caller's reference.
  return main_.call_status([this, accelerator] { return grab(accelerator); });
}

Status X11GlobalShortcuts::unregister_shortcut(const Accelerator& accelerator) {
  return main_.call_status([this, accelerator] { return ungrab(accelerator); });
}

Status X11GlobalShortcuts::grab(const Accelerator& accelerator) {
  auto key = x_key(accelerator);
  if (!key) return error("the accelerator does not parse");
  auto* c = connection();
  if (!c) return error(no_x11_text);
  xcb_window_t root = root_window(c);
  if (root == XCB_WINDOW_NONE) return error(no_x11_text);

  // The variants that went through so far. If the third is refused, just the first two are given
  // back.
  std::vector<std::uint16_t> grabbed;
  std::optional<std::string> failure;
  for (auto modifiers : lock_variants(c, key->modifiers)) {
    // The checked form lets xcb_request_check() return a refusal here instead of it turning up
    // later in the event loop. The async modes keep keyboard and pointer events flowing while the
    // grab is active.
    auto cookie = xcb_grab_key_checked(c, 1, root, modifiers, key->keycode, XCB_GRAB_MODE_ASYNC,
                                       XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
      failure = e->error_code == bad_access ? "the shortcut is held by another program"
                                            : "the X server refused the shortcut";
      std::free(e);
      break;
    }
    grabbed.push_back(modifiers);
  }
  if (failure) {
    // What did go through is given back: the key is not half ours.
    for (auto modifiers : grabbed) xcb_ungrab_key(c, key->keycode, root, modifiers);
    xcb_flush(c);
    return error(*failure);
  }

  // Reached only after all four variants succeeded. The flag keeps later grabs from installing the
  // filter again.
  if (!filter_installed_) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    filter_installed_ = true;
  }
  // One entry with the bare modifiers stands for the four grabs on the server.
  grabs_.push_back({accelerator, key->keycode, key->modifiers});
  return {};
}

Status X11GlobalShortcuts::ungrab(const Accelerator& accelerator) {
  auto key = x_key(accelerator);
  if (!key) return error("the accelerator does not parse");
  auto held = find_grab(grabs_, key->keycode, key->modifiers);
  if (held == grabs_.end()) return error("the shortcut is not registered");
  // The entry goes first, so the shortcut counts as unregistered even when there is no connection
  // left to ungrab on.
  grabs_.erase(held);
  if (auto* c = connection()) {
    xcb_window_t root = root_window(c);
    if (root != XCB_WINDOW_NONE) ungrab_variants(c, root, *key);
  }
  return {};
}

void X11GlobalShortcuts::release_all() {
  if (auto* c = connection()) {
    xcb_window_t root = root_window(c);
    if (root != XCB_WINDOW_NONE) {
      for (const auto& g : grabs_) ungrab_variants(c, root, XKey{g.keycode, g.modifiers});
    }
    // A round trip: the server has carried out the ungrabs before this returns. Flushed alone,
    // they could still wait behind the grabs of the program that a restart starts next.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }
  // Cleared with or without a connection. The filter stays installed, but with no entries a press
  // finds no match and passes through.
  grabs_.clear();
}

bool X11GlobalShortcuts::nativeEventFilter(const QByteArray& event_type, void* message,
                                           qintptr* /*result*/) {
  // The handler is checked here once; the callbacks below call it without a further test.
  if (event_type != "xcb_generic_event_t" || message == nullptr || !key_handler_) return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  // The top bit only marks events made with SendEvent. Masked off, 0x82 compares as 2, a key
  // press.
  std::uint8_t type = event->response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  // Press and release events share one layout, so this cast serves both.
  auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);

  // Copies: the handler may grab or ungrab keys.
  if (type == XCB_KEY_PRESS) {
    // NumLock, CapsLock and the keyboard group are not part of a shortcut.
    auto modifiers = static_cast<std::uint16_t>(key->state & shortcut_modifiers);
    auto held = find_grab(grabs_, key->detail, modifiers);
    if (held == grabs_.end()) return false;
    Accelerator pressed = held->accelerator;
    return repeats_.take({key->detail, key->time, ShortcutEvent::Pressed},
                         [this, pressed](std::uint8_t, ShortcutEvent) {
                           return key_handler_(pressed, ShortcutEvent::Pressed);
                         });
  }
  // A release is not looked up here: only its keycode goes on, and deliver_release() finds the
  // accelerators.
  return repeats_.take(
      {key->detail, key->time, ShortcutEvent::Released},
      [this](std::uint8_t keycode, ShortcutEvent) { return deliver_release(keycode); });
}

bool X11GlobalShortcuts::deliver_release(std::uint8_t keycode) {
  // The modifiers may already be up when the key is released: each grab of the key is offered
  // in grab order until the one that was pressed takes it.
  std::vector<Accelerator> offered;
  // Copied out before the first call, since a handler that changes grabs_ would invalidate this
  // iteration. With Control+A and Alt+A both grabbed, releasing A offers both.
  for (const auto& g : grabs_) {
    if (g.keycode == keycode) offered.push_back(g.accelerator);
  }
  for (const auto& accelerator : offered) {
    if (key_handler_(accelerator, ShortcutEvent::Released)) return true;
  }
  // No accelerator took the release, or the key has no grab.
  return false;
}

}  // namespace quillmar::desktop::qt
