/*
 * Checks the registry that ties each global key to a handler on top of the system's shortcuts.
 * add() claims a key from the system and remove() gives it back. Events come in through deliver(),
 * called directly or caused by firing a key on the fake system, and end in the handler given to
 * add(). The registry also remembers whether a key is down, which is how it tells a key repeat
 * from a new press.
 */
#include "shell/shortcut/shortcut_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/accelerator.h"
#include "fake_desktop.h"

namespace quillmar::shell::shortcut {
namespace {

using desktop::ShortcutEvent;
using Texts = std::vector<std::string>;

// Only for texts that parse, since the result is read without a check.
desktop::Accelerator key(const std::string& text) { return *desktop::parse_accelerator(text); }

// The registry over the fake system; `seen` lists what reached the handlers ("Alt+D pressed").
struct Registry {
  testing::FakeDesktop desktop;
  // Declared after desktop because it is built from desktop's shortcuts; it is also destroyed
  // before them.
  ShortcutRegistry registry{desktop.global_shortcuts()};
  Texts seen;

  Status add(const std::string& text) {
    // Records the text given to add(), not the spelling of the event. The handler captures this
    // object, so the object must stay in place while keys are registered.
    return registry.add(key(text), [this, text](ShortcutEvent event) {
      seen.push_back(text + (event == ShortcutEvent::Pressed ? " pressed" : " released"));
    });
  }
  // Goes through the whole call log each time, keeps the entries that start with "os." and cuts
  // off those three characters.
  Texts system_calls() {
    Texts calls;
    for (const auto& call : desktop.calls()) {
      if (call.rfind("os.", 0) == 0) calls.push_back(call.substr(3));
    }
    return calls;
  }
};

TEST(ShortcutRegistry, AKeyHeldDownReachesItsHandlerOnceUntilItIsReleased) {
  Registry r;
  ASSERT_TRUE(r.add("Alt+Shift+D"));
  struct Step {
    ShortcutEvent event;
    // What deliver() returns: whether the key was taken, which is also true for a repeat that no
    // handler sees.
    bool taken;
  };
  const Step steps[] = {
      {ShortcutEvent::Released, false},  // no press went before
      {ShortcutEvent::Pressed, true},
      {ShortcutEvent::Pressed, true},  // key repeats: taken, not handled
      {ShortcutEvent::Pressed, true},
      {ShortcutEvent::Released, true},
      {ShortcutEvent::Released, false},
      {ShortcutEvent::Pressed, true},
  };
  for (const auto& step : steps) {
    // Five of the seven steps are taken but only three reach the handler. The key is delivered as
    // Shift+Alt+D and still matches the one added as Alt+Shift+D.
    EXPECT_EQ(r.registry.deliver(key("Shift+Alt+D"), step.event), step.taken);
  }
  EXPECT_EQ(r.seen, (Texts{"Alt+Shift+D pressed", "Alt+Shift+D released", "Alt+Shift+D pressed"}));
  EXPECT_FALSE(r.registry.deliver(key("Alt+D"), ShortcutEvent::Pressed));  // not ours
}

TEST(ShortcutRegistry, AKeyRegisteredHereAlreadyIsRefusedWithoutAskingTheSystem) {
  Registry r;
  ASSERT_TRUE(r.add("Alt+Shift+D"));
  auto again = r.add("shift+alt+d");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "the shortcut is already registered");
  EXPECT_EQ(r.system_calls(), Texts{"register Alt+Shift+D"});
  // The first handler stays.
  r.desktop.fake_shortcuts().fire("Alt+Shift+D", ShortcutEvent::Pressed);
  EXPECT_EQ(r.seen, Texts{"Alt+Shift+D pressed"});
}

TEST(ShortcutRegistry, ARefusalOrARemovalLeavesTheKeyFreeForTheNextAdd) {
  Registry r;
  r.desktop.fake_shortcuts().hold_elsewhere("Control+Alt+H");
  auto refused = r.add("Control+Alt+H");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "the shortcut is held by another program");
  // The refused add must not leave a handler behind.
  EXPECT_FALSE(r.registry.deliver(key("Control+Alt+H"), ShortcutEvent::Pressed));

  ASSERT_TRUE(r.add("Alt+Shift+D"));
  ASSERT_TRUE(r.registry.deliver(key("Alt+Shift+D"), ShortcutEvent::Pressed));
  ASSERT_TRUE(r.registry.remove(key("Alt+Shift+D")));
  // The key was down when it was removed, but its release no longer belongs to anyone.
  EXPECT_FALSE(r.registry.deliver(key("Alt+Shift+D"), ShortcutEvent::Released));
  // Registered anew, the key starts up: its first press is no repeat.
  ASSERT_TRUE(r.add("Alt+Shift+D"));
  EXPECT_TRUE(r.registry.deliver(key("Alt+Shift+D"), ShortcutEvent::Pressed));
  EXPECT_EQ(r.seen, (Texts{"Alt+Shift+D pressed", "Alt+Shift+D pressed"}));
  EXPECT_EQ(r.system_calls(), (Texts{"register Control+Alt+H", "register Alt+Shift+D",
                                     "unregister Alt+Shift+D", "register Alt+Shift+D"}));
}

TEST(ShortcutRegistry, RemovingAKeyNotRegisteredLeavesTheSystemAlone) {
  Registry r;
  auto removed = r.registry.remove(key("Alt+Shift+D"));
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.error(), "the shortcut is not registered");
  EXPECT_EQ(r.system_calls(), Texts{});
}

TEST(ShortcutRegistry, AHandlerMayRemoveItsOwnKeyAndAddAnother) {
  Registry r;
  // The handler removes the very entry it was called for, so the registry must not rely on that
  // entry once the handler has started.
  ASSERT_TRUE(r.registry.add(key("Alt+Shift+D"), [&r](ShortcutEvent) {
    EXPECT_TRUE(r.registry.remove(key("Alt+Shift+D")));
    EXPECT_TRUE(r.add("Control+Alt+P"));
  }));
  EXPECT_TRUE(r.desktop.fake_shortcuts().fire("Alt+Shift+D", ShortcutEvent::Pressed));
  EXPECT_EQ(r.desktop.fake_shortcuts().registered_texts(), Texts{"Control+Alt+P"});
}

}  // namespace
}  // namespace quillmar::shell::shortcut
