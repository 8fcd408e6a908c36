// The pending-roll mailbox: delivery, the take and its 5-second rule.
#include "shell/pending_roll_delivery.h"

#include <gtest/gtest.h>

#include "app/run.h"
#include "shell_fixture.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;
using shell::pending::deliver_pending_roll;
using shell::pending::PendingExpression;
using shell::pending::PendingFavorite;
using shell::pending::PendingNotUnderstood;

class PendingRolls : public ShellFixture {
 protected:
  // The reply's text as it stands: JSON for a roll, or the word null for an empty mailbox.
  std::string take() { return desk().invoke("take_pending_roll").data; }
};

TEST_F(PendingRolls, DeliveryStoresShowsThenAnnounces) {
  deliver_pending_roll(desk(), PendingExpression{"2d6+3"});
  // The popover is placed, sized, shown and focused before the page hears of the roll, and the
  // event's null payload means the page has to fetch the roll with take_pending_roll.
  EXPECT_EQ(take_lines(), (std::vector<std::string>{position_line(1498, 40), size_line(414, 480),
                                                    show_line, shown_event, focus_line,
                                                    R"({"event":"pending-roll","payload":null})"}));
  EXPECT_EQ(take(), R"({"kind":"roll","expression":"2d6+3"})");
  // Taking empties the mailbox, so one roll cannot be run twice.
  EXPECT_EQ(take(), "null");
}

TEST_F(PendingRolls, ASecondDeliveryReplacesTheFirst) {
  deliver_pending_roll(desk(), PendingExpression{"1d20"});
  deliver_pending_roll(desk(), PendingFavorite{"fav-2", "link"});
  EXPECT_EQ(take(), R"({"kind":"favorite","id":"fav-2","source":"link"})");
  EXPECT_EQ(take(), "null");
}

TEST_F(PendingRolls, TakenUpToFiveSecondsAfterTheStore) {
  struct Case {
    std::chrono::milliseconds after;
    const char* reply;
  };
  for (auto c : {Case{0ms, R"({"kind":"not_understood"})"},
                 Case{5000ms, R"({"kind":"not_understood"})"}, Case{5001ms, "null"}}) {
    SCOPED_TRACE(c.after.count());
    deliver_pending_roll(desk(), PendingNotUnderstood{});
    desk().advance(c.after);
    EXPECT_EQ(take(), c.reply);
    // A roll found too old is removed as well, not left for a later take.
    EXPECT_FALSE(desk().state<shell::pending::PendingRolls>().lock()->pending);
  }
}

TEST_F(PendingRolls, EmptyMailboxRepliesNull) { EXPECT_EQ(take(), "null"); }

TEST(PendingRollFreshness, FullPrecision) {
  // Three hours on the clock leaves room to go an hour back below without a negative time.
  const desktop::Instant stored = std::chrono::hours(3);
  EXPECT_TRUE(shell::pending::is_fresh(stored, stored));
  EXPECT_TRUE(shell::pending::is_fresh(stored, stored + 5s));
  // One nanosecond more is already too old, so the age must not be cut to whole seconds as the
  // picker period's is.
  EXPECT_FALSE(shell::pending::is_fresh(stored, stored + 5s + 1ns));
  EXPECT_TRUE(shell::pending::is_fresh(stored, stored - 1h));  // the clock reads earlier
}

TEST(PendingRollJson, EveryKind) {
  using shell::pending::pending_roll_json;
  EXPECT_EQ(pending_roll_json(PendingFavorite{"a1", "shortcut"}),
            R"({"kind":"favorite","id":"a1","source":"shortcut"})");
  EXPECT_EQ(pending_roll_json(PendingFavorite{"a1", "link"}),
            R"({"kind":"favorite","id":"a1","source":"link"})");
  EXPECT_EQ(pending_roll_json(PendingExpression{"4d6kh3"}),
            R"({"kind":"roll","expression":"4d6kh3"})");
  EXPECT_EQ(pending_roll_json(PendingNotUnderstood{}), R"({"kind":"not_understood"})");
  // Quote, backslash and the control byte 01 are escaped; the two bytes of é go through as they
  // are, so the JSON stays UTF-8.
  EXPECT_EQ(pending_roll_json(PendingFavorite{"q\"\\\x01\xc3\xa9", "link"}),
            "{\"kind\":\"favorite\",\"id\":\"q\\\"\\\\\\u0001\xc3\xa9\",\"source\":\"link\"}");
}

TEST(PendingRollsWithoutWindow, ADeliveryBeforeTheWindowExistsIsStillTaken) {
  FakeDesktop desktop;  // not started: no window, so showing and emitting fail
  app::register_states(desktop);
  // Neither failure may keep the roll from the mailbox; 4 s later it is still within the 5 s.
  deliver_pending_roll(desktop, PendingExpression{"1d8"});
  desktop.advance(4s);
  EXPECT_EQ(shell::pending::take_pending_roll(desktop), R"({"kind":"roll","expression":"1d8"})");
}

}  // namespace
}  // namespace quillmar::testing
