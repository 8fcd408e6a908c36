// Requests through the real backend on the fake desktop: holding until start-up has finished,
// the run-event and second-launch paths, throttling on the fake clock, delivery.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/run.h"
#include "app/setup_app.h"
#include "links/request/link_handling.h"
#include "shell/pending_roll_delivery.h"
#include "shell/updates/updater_config.h"
#include "test_app.h"

namespace quillmar {
namespace {

using std::chrono::milliseconds;
using testing::FakeDesktop;

// The shell wired as `run` wires it, but not yet started: what arrives now comes before the
// start-up hook has finished.
class UnstartedApp {
 public:
  // Declared before desktop_, so it is constructed first and destroyed last. Tests put saved files
  // into it before calling start().
  testing::DataDir dir;

  // The launch words are those of the first process, handed to the fake desktop before anything is
  // registered.
  explicit UnstartedApp(std::vector<std::string> launch = {})
      : desktop_(std::make_unique<FakeDesktop>(std::move(launch))) {
    // The states must exist before the link handlers run: locking the links on a desktop without
    // them ends the process, as the last test here shows.
    app::register_states(*desktop_);
    desktop_->add_single_instance(app::handle_second_instance);
    desktop_->set_setup_hook(
        [](desktop::App& a) { return app::setup_app(a, shell::updates::load_updater_config()); });
    // A constructor can't use the ASSERT macros, which return from the function, so a failed build
    // is reported this way.
    if (auto built = desktop_->build(app::build_app_context()); !built) {
      ADD_FAILURE() << built.error();
    }
  }
  // Runs the desktop with the app's event handler. Once it returns, the setup hook has finished
  // and a held request has been decided.
  void start() { desktop_->run(app::handle_run_event); }
  FakeDesktop& desktop() { return *desktop_; }
  FakeDesktop* operator->() { return desktop_.get(); }

 private:
  std::unique_ptr<FakeDesktop> desktop_;
};

// Calls the app's handler directly, because before start() the desktop has not been given one to
// pass events to.
void open_url(FakeDesktop& d, std::string url) {
  app::handle_run_event(d, {desktop::RunEvent::Kind::OpenedUrls, {std::move(url)}});
}

// The waiting request as take_pending_roll would reply it, without taking it.
std::string pending(FakeDesktop& d) {
  auto mailbox = d.state<shell::pending::PendingRolls>().lock();
  if (!mailbox->pending) return "none";
  return shell::pending::pending_roll_json(mailbox->pending->roll);
}

// Gives the reason and the byte length in one string, such as "bad_encoding 19", or "none" while
// nothing has been recorded.
std::string last_rejection(FakeDesktop& d) {
  auto links = links::lock_links(d);
  if (!links->last_rejection) return "none";
  return std::string(links::rejection_text(links->last_rejection->reason)) + " " +
         std::to_string(links->last_rejection->length);
}

// The events links cause (start-up emits others of its own).
std::vector<std::string> link_events(FakeDesktop& d) {
  std::vector<std::string> kept;
  for (auto& event : d.emitted()) {
    // An event is its name, a space and its payload. Searching with rfind from position 0 matches
    // at the start of the text only.
    if (event.rfind("popover-visibility ", 0) == 0 || event.rfind("pending-roll ", 0) == 0) {
      kept.push_back(event);
    }
  }
  return kept;
}

// The popover is shown first and the roll announced after it. The second event carries no roll,
// just null, so the roll itself has to be read from the mailbox with pending().
const std::vector<std::string> delivered = {"popover-visibility true", "pending-roll null"};

// Five requests arrive before the start, by two routes. The last one is broken on purpose: a
// refusal at the end proves that the newest was kept, and not the newest that could be parsed.
TEST(LinkHolding, OnlyTheNewestRequestOfStartUpIsDecidedOnceItHasFinished) {
  UnstartedApp app;
  // Before the window exists a second launch without a link shows nothing and fails nothing.
  app->second_launch({"quillmar"});
  open_url(app.desktop(), "quillmar://roll/1d4");
  app->second_launch({"quillmar", "quillmar://roll/1d7"});
  app::handle_run_event(app.desktop(),
                        {desktop::RunEvent::Kind::OpenedUrls,
                         {"quillmar://roll/1d6", "quillmar://open", "quillmar://roll/%zz"}});
  {
    // The inner block ends this lock before the calls below lock the links again.
    auto links = links::lock_links(app.desktop());
    EXPECT_FALSE(links->ready);
    ASSERT_TRUE(links->held);
    EXPECT_EQ(links->held->length, 19u);  // the last URL's own bytes
    // Holding a request does not touch the throttle, so the request can't be ignored as too early
    // when it is decided later.
    EXPECT_FALSE(links->last_link_at);
  }
  EXPECT_TRUE(link_events(app.desktop()).empty());
  EXPECT_EQ(pending(app.desktop()), "none");

  app.start();
  EXPECT_TRUE(links::lock_links(app.desktop())->ready);
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"not_understood"})");
  EXPECT_EQ(last_rejection(app.desktop()), "bad_encoding 19");
  EXPECT_EQ(link_events(app.desktop()), delivered);
  EXPECT_FALSE(links::lock_links(app.desktop())->held);
}

// The launch words are taken up during start-up, after the link has arrived, so they count as the
// newer request and the 1d4 is dropped.
TEST(LinkHolding, TheLaunchCommandLineReplacesAnEarlierLink) {
  UnstartedApp app({"roll", "2d6+3"});
  open_url(app.desktop(), "quillmar://roll/1d4");
  app.start();
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"roll","expression":"2d6+3"})");
  EXPECT_TRUE(*app->popover()->is_visible());
  EXPECT_EQ(link_events(app.desktop()), delivered);
}

// A lone "-psn_" word gives no request at all, so it does not replace the held link.
TEST(LinkHolding, WithoutALaunchRequestTheEarlierLinkIsActedOn) {
  UnstartedApp app({"-psn_0_42"});
  open_url(app.desktop(), "quillmar://roll/1d4");
  app.start();
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"roll","expression":"1d4"})");
}

// The held request waits for the saved switch and favourites: a launch that asks for a roll
// while links are switched off only opens the popover.
TEST(LinkHolding, TheHeldRequestIsDecidedWithTheSavedSwitchAndFavourites) {
  // Each case names the launch words, the saved switch, the roll left waiting and the events
  // expected.
  struct Case {
    std::vector<std::string> launch;
    bool allow_links;
    std::string pending;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {{"favorite", "FIREBALL"},
       true,
       R"({"kind":"favorite","id":"f","source":"link"})",
       delivered},
      {{"roll", "2d6+3"}, false, "none", {"popover-visibility true"}},
      {{"favorite", "Nobody"}, false, "none", {"popover-visibility true"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.launch.front() + " " + c.launch.back());
    UnstartedApp app(c.launch);
    std::string settings = R"({"schemaVersion":2,"shortcut":"Alt+Shift+D","seeded":true,)";
    // Both files have to be in place before start(), since the switch and the favourites are
    // loaded during start-up.
    app.dir.put("settings.json",
                settings + R"("allowLinks":)" + (c.allow_links ? "true}" : "false}"));
    app.dir.put("favorites.json",
                R"({"schemaVersion":1,"favorites":[)"
                R"({"id":"f","name":"Fireball","expression":"8d6","mode":"normal"}]})");
    app.start();
    EXPECT_EQ(pending(app.desktop()), c.pending);
    EXPECT_EQ(link_events(app.desktop()), c.events);
    // Holds for the unknown favourite "Nobody" too: with links off the popover is opened and the
    // refusal leaves no record.
    EXPECT_EQ(last_rejection(app.desktop()), "none");
  }
}

TEST(LinkHolding, ARefusedLaunchCommandLineIsRecordedWithAllItsBytes) {
  // The skipped word counts towards the recorded length: 4 + 8 + 3 = 15. The refusal itself comes
  // from "1d7".
  auto app = testing::TestApp::started({.launch = {"roll", "-psn_0_1", "1d7"}});
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"not_understood"})");
  EXPECT_EQ(last_rejection(app.desktop()), "not_an_expression 15");
}

TEST(LinkHolding, NoLaunchRequestAndNoLinkShowsNothing) {
  auto app = testing::TestApp::started();
  EXPECT_TRUE(link_events(app.desktop()).empty());
  EXPECT_FALSE(*app->popover()->is_visible());
  EXPECT_EQ(pending(app.desktop()), "none");
}

// At 299 ms the second link changes neither the waiting roll nor the number of events. One
// millisecond later a link passes again and replaces the roll.
TEST(LinkDelivery, RollLinksAreThrottledOnTheFakeClock) {
  auto app = testing::TestApp::started();
  app->open_urls({"quillmar://roll/2d6%2B3"});
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"roll","expression":"2d6+3"})");
  EXPECT_EQ(link_events(app.desktop()), delivered);

  app->advance(milliseconds(299));
  app->open_urls({"quillmar://roll/1d20"});
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"roll","expression":"2d6+3"})");
  EXPECT_EQ(link_events(app.desktop()).size(), 2u);

  app->advance(milliseconds(1));
  // Both URLs arrive at the same instant of the fake clock. The first passes and sets the instant,
  // so the second is 0 ms behind it and ignored. This is the reverse of start-up, where the last
  // one wins.
  app->open_urls({"quillmar://roll/1d20", "quillmar://roll/1d12"});
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"roll","expression":"1d20"})");
  EXPECT_EQ(link_events(app.desktop()).size(), 4u);
  // A throttled link is dropped silently and does not count as a refusal.
  EXPECT_EQ(last_rejection(app.desktop()), "none");
}

TEST(LinkDelivery, OpenShowsAHiddenPopoverOnlyAndIsThrottledForASecond) {
  auto app = testing::TestApp::started();
  app->second_launch({"quillmar", "open"});
  EXPECT_TRUE(*app->popover()->is_visible());
  EXPECT_EQ(link_events(app.desktop()), std::vector<std::string>{"popover-visibility true"});
  // The fake clock stands still unless advanced, so the stored instant can be compared exactly.
  EXPECT_EQ(links::lock_links(app.desktop())->last_open_at, app->clock().monotonic_now());
  EXPECT_FALSE(links::lock_links(app.desktop())->last_link_at);

  (void)app->popover()->hide();
  app->advance(milliseconds(999));
  app->open_urls({"quillmar://open"});
  EXPECT_FALSE(*app->popover()->is_visible());

  // Brings the total to 1000 ms since the first open. The ignored one at 999 ms did not restart
  // the wait.
  app->advance(milliseconds(1));
  app->open_urls({"quillmar://open"});
  EXPECT_TRUE(*app->popover()->is_visible());

  // Already shown: an open that passes the throttle does nothing visible.
  auto shows = app->calls().size();
  app->advance(milliseconds(1000));
  app->open_urls({"quillmar://open"});
  // Compares the whole call log, so a repeated show would be noticed even if it emitted no event.
  EXPECT_EQ(app->calls().size(), shows);
}

TEST(LinkDelivery, AnUnreadableVisibilityLeavesNothingBehind) {
  auto app = testing::TestApp::started();
  app->popover()->fail("is_visible", "gone");
  app->open_urls({"quillmar://open"});
  // Needed before the next line, which asks for the visibility itself and would otherwise get the
  // error.
  app->popover()->clear_failures();
  EXPECT_FALSE(*app->popover()->is_visible());
  EXPECT_TRUE(link_events(app.desktop()).empty());
}

TEST(LinkDelivery, SecondLaunchesGoThroughTheSameRoad) {
  auto app = testing::TestApp::started();
  app->second_launch({"quillmar", "-psn_0_7"});  // no request: only shown
  EXPECT_EQ(link_events(app.desktop()), std::vector<std::string>{"popover-visibility true"});
  // Showing the popover for a plain second launch bypasses the link decision, so a link that
  // follows at once is not throttled by it.
  EXPECT_FALSE(links::lock_links(app.desktop())->last_open_at);

  // The first word is the program's path. It is dropped, whatever it is, and does not count
  // towards the length.
  app->second_launch({"/usr/bin/quillmar", "roll", "1d20", "+", "5"});
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"roll","expression":"1d20 + 5"})");

  app->advance(milliseconds(300));
  app->second_launch({"quillmar", "hello", "world"});
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"not_understood"})");
  EXPECT_EQ(last_rejection(app.desktop()), "unknown_arguments 10");

  // Invalid UTF-8 is replaced before parsing, and counted as replaced.
  app->advance(milliseconds(300));
  app->second_launch({"quillmar", "favorite", "\xff"});
  // "favorite" is 8 bytes and the replacement character 3, which makes 11. The single original
  // byte would have given 9.
  EXPECT_EQ(last_rejection(app.desktop()), "unknown_favorite 11");
}

TEST(LinkDelivery, FavouriteLinksMatchTheNamesGivenToLinks) {
  auto app = testing::TestApp::started();
  persist::Favorite first{"id-1", "Fireball", "8d6", persist::RollMode::Normal, {}, {}, {}};
  persist::Favorite second{"id-2", "fireball", "1d20", persist::RollMode::Normal, {}, {}, {}};
  // Just the ids and names are kept for links, in the given order. Both names are equal in lower
  // case, so the order decides which one a link gets.
  links::set_link_favorites(app.desktop(), {first, second});
  EXPECT_EQ(links::lock_links(app.desktop())->favorites,
            (std::vector<std::pair<std::string, std::string>>{{"id-1", "Fireball"},
                                                              {"id-2", "fireball"}}));

  app->open_urls({"quillmar://favorite/FIREBALL"});
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"favorite","id":"id-1","source":"link"})");

  app->advance(milliseconds(300));
  app->open_urls({"quillmar://favorite/Ice%20storm"});
  EXPECT_EQ(pending(app.desktop()), R"({"kind":"not_understood"})");
  // Counted on the link as sent, before decoding: 20 bytes up to the name and 11 for
  // "Ice%20storm".
  EXPECT_EQ(last_rejection(app.desktop()), "unknown_favorite 31");
}

TEST(LinkDelivery, WithLinksOffRequestsOnlyOpenAndNothingIsRecorded) {
  auto app = testing::TestApp::started();
  // The lock is a temporary that is released at the end of this statement, before the link is
  // handled.
  links::lock_links(app.desktop())->allow_links = false;
  // The raw space would normally be refused as a bad character. With links off it merely opens the
  // popover.
  app->open_urls({"quillmar://roll/1d20 x"});
  EXPECT_TRUE(*app->popover()->is_visible());
  EXPECT_EQ(pending(app.desktop()), "none");
  EXPECT_EQ(last_rejection(app.desktop()), "none");
  EXPECT_EQ(link_events(app.desktop()), std::vector<std::string>{"popover-visibility true"});

  (void)app->popover()->hide();
  // 500 ms would satisfy the 300 ms link throttle, but a roll with links off counts as an open and
  // needs 1000 ms.
  app->advance(milliseconds(500));
  app->open_urls({"quillmar://roll/1d20"});
  EXPECT_FALSE(*app->popover()->is_visible());
}

TEST(LinkHandling, LockingLinksBeforeItIsRegisteredEndsTheProcess) {
  FakeDesktop desktop;
  // The statement runs in a child process, so the test itself survives. The expected message is a
  // regular expression, which is why its parentheses are escaped.
  EXPECT_DEATH((void)links::lock_links(desktop),
               "state\\(\\) called before manage\\(\\) for quillmar_lib::links::Links");
}

}  // namespace
}  // namespace quillmar
