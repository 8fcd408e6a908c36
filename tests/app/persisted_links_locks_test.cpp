// The two commands that join the data files with links and shortcuts, seen from another thread
// while they work: which locks are held, and what Links already holds at that moment.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "links/request/links_state.h"
#include "persist/persist_lock.h"
#include "persist/write_faults.h"
#include "shell/favorite_shortcuts/favorite_shortcuts_state.h"
#include "test_app.h"

namespace quillmar {
namespace {

using desktop::Reply;
using links::Links;
using persist::WriteStep;
using shell::favorite_shortcuts::FavoriteShortcuts;

// A lock the calling thread holds cannot be probed from that thread, so another one tries it.
bool held_elsewhere(std::mutex& mutex) {
  return !std::async(std::launch::async, [&] {
            if (!mutex.try_lock()) return false;
            mutex.unlock();
            return true;
          }).get();
}
template <class T>
bool held_elsewhere(Guarded<T>& guarded) {
  return !std::async(std::launch::async, [&] { return guarded.try_lock().has_value(); }).get();
}

// What another thread sees at one moment of a command.
struct Seen {
  bool persist = false;
  bool links = false;
  bool favorite_shortcuts = false;
  std::vector<std::pair<std::string, std::string>> link_favorites;  // empty when Links was held
  bool allow_links = true;
};

class Probe {
 public:
  explicit Probe(desktop::App& app)
      : persist_(app.state<persist::PersistLock>().mutex),
        links_(app.state<Links>()),
        favorite_shortcuts_(app.state<FavoriteShortcuts>()) {}

  Seen look() {
    Seen seen;
    seen.persist = held_elsewhere(persist_);
    seen.favorite_shortcuts = held_elsewhere(favorite_shortcuts_);
    std::async(std::launch::async, [&] {
      auto links = links_.try_lock();
      seen.links = !links;
      if (links) {
        seen.link_favorites = (*links)->favorites;
        seen.allow_links = (*links)->allow_links;
      }
    }).get();
    return seen;
  }

 private:
  std::mutex& persist_;
  Links& links_;
  FavoriteShortcuts& favorite_shortcuts_;
};

// Looks once, when a write opens its temporary file.
class LookAtOpen : public persist::WriteFaultPlan {
 public:
  explicit LookAtOpen(Probe& probe) : probe_(probe) { persist::set_write_fault_plan(this); }
  ~LookAtOpen() override { persist::set_write_fault_plan(nullptr); }
  LookAtOpen(const LookAtOpen&) = delete;
  LookAtOpen& operator=(const LookAtOpen&) = delete;
  int at(WriteStep step) override {
    if (step == WriteStep::Open) seen.push_back(probe_.look());
    return 0;
  }
  std::vector<Seen> seen;

 private:
  Probe& probe_;
};

TEST(SaveFavoritesLocks, HoldsPersistLockThroughoutAndLinksOnlyBeforeTheShortcuts) {
  testing::TestApp app;
  app.start();
  Probe probe(app.desktop());
  std::vector<Seen> at_register;
  app->set_output([&](const std::string& line) {
    if (line.rfind(R"({"os":"register")", 0) == 0) at_register.push_back(probe.look());
  });
  LookAtOpen at_write(probe);

  auto reply = app.invoke(
      "save_favorites",
      R"({"favorites":[{"id":"a","name":"Axe","expression":"1d8","mode":"normal","shortcut":"Control+Alt+A"},
                       {"id":"b","name":"Bow","expression":"1d6","mode":"normal","shortcut":"Control+Alt+B"}]})");
  EXPECT_EQ(reply.kind, Reply::Kind::Json);
  EXPECT_EQ(reply.data, "[]");

  ASSERT_EQ(at_write.seen.size(), 1u);
  EXPECT_TRUE(at_write.seen[0].persist);
  EXPECT_FALSE(at_write.seen[0].links);
  EXPECT_FALSE(at_write.seen[0].favorite_shortcuts);
  EXPECT_EQ(at_write.seen[0].link_favorites.size(), 3u);  // still the seeded ones

  const std::vector<std::pair<std::string, std::string>> saved{{"a", "Axe"}, {"b", "Bow"}};
  ASSERT_EQ(at_register.size(), 2u);
  for (const auto& seen : at_register) {
    EXPECT_TRUE(seen.persist);
    EXPECT_FALSE(seen.links);
    EXPECT_TRUE(seen.favorite_shortcuts);
    EXPECT_EQ(seen.link_favorites, saved);  // links were brought up to date first
  }
}

TEST(SaveAllowLinksLocks, SwitchesLinksBeforeAndApartFromPersistLock) {
  testing::TestApp app;
  app.start();
  Probe probe(app.desktop());
  LookAtOpen at_write(probe);

  EXPECT_EQ(app.invoke("save_allow_links", R"({"allowed":false})").data, "null");

  ASSERT_EQ(at_write.seen.size(), 1u);
  EXPECT_TRUE(at_write.seen[0].persist);
  EXPECT_FALSE(at_write.seen[0].links);
  EXPECT_FALSE(at_write.seen[0].allow_links);  // already off while the file is written
}

}  // namespace
}  // namespace quillmar
