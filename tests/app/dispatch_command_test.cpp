/*
 * Sends commands through the fake desktop and compares each reply's kind and text. The first test
 * uses the application's own commands; the second installs a handler over a small table of its
 * own, to show that a command gets one answer whether its function returns it, gives it early,
 * runs on a worker or replies after its task has ended.
 */
#include "app/dispatch_command.h"

#include <gtest/gtest.h>

#include <thread>

#include "test_app.h"

namespace quillmar {
namespace {

using desktop::Reply;

struct Case {
  const char* name;
  const char* args;
  Reply::Kind kind;
  const char* data;
};

// Names must match exactly: another case, a trailing space or a shortened name ends in "not
// found", with the name repeated as it was given. A missing key and a value of the wrong type give
// different messages.
TEST(DispatchCommand, ConventionsTable) {
  auto app = testing::TestApp::started();
  const Case cases[] = {
      {"app_info", "{}", Reply::Kind::Json,
       R"({"version":"1.0.1","distribution":"direct-linux","updater":"production","updatesSupported":true})"},
      {"perf_mode", "{}", Reply::Kind::Json, "false"},
      {"QUIT_APP", "{}", Reply::Kind::Error, "Command QUIT_APP not found"},
      {"quit_app ", "{}", Reply::Kind::Error, "Command quit_app  not found"},
      {"quit", "{}", Reply::Kind::Error, "Command quit not found"},
      {"", "{}", Reply::Kind::Error, "Command  not found"},
      {"perf_report_and_more_too_long", "{}", Reply::Kind::Error,
       "Command perf_report_and_more_too_long not found"},
      {"perf_report", "{}", Reply::Kind::Error,
       "invalid args `report` for command `perf_report`: command perf_report missing required key "
       "report"},
      {"perf_report", R"({"report":1})", Reply::Kind::Error,
       "invalid args `report` for command `perf_report`: invalid type: integer `1`, expected a "
       "string"},
      {"perf_report", R"({"report":null})", Reply::Kind::Error,
       "invalid args `report` for command `perf_report`: invalid type: null, expected a string"},
      // Keys a command does not read are ignored.
      {"perf_report", R"({"report":"failed: x","extra":[1]})", Reply::Kind::Json, "null"},
      {"perf_report", R"({"report":"nonsense"})", Reply::Kind::Error,
       "the performance report is not in the documented format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.args);
    auto reply = app->invoke(c.name, c.args);
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.data, c.data);
  }
  // This has to come before quit_app, which sets the exit code of the same app and would hide an
  // exit caused by a row.
  EXPECT_FALSE(app->exit_code());  // nothing above quits

  EXPECT_EQ(app->invoke("quit_app").data, "null");
  EXPECT_EQ(app->exit_code(), 0);
}

// A table of the test's own, to see synchronous, asynchronous and raw-byte wrappers.
Reply echo_raw(const desktop::CommandRequest& r) {
  return Reply::bytes(r.raw_body() + r.header("slot").value_or("-"));
}
Reply on_worker(const desktop::CommandRequest&) {
  // Set by whichever call comes first, so the test must call this on its own thread before any
  // dispatch. Otherwise a worker's id would be stored and the worker would report "main".
  static const auto main_thread = std::this_thread::get_id();
  return Reply::json(std::this_thread::get_id() == main_thread ? "\"main\"" : "\"worker\"");
}
Reply answer_twice(const desktop::CommandRequest& r) {
  r.answer(Reply::json("1"));
  return Reply::json("2");
}
// Answers after its task has ended, from the pool for blocking work.
void answer_from_the_blocking_pool(const desktop::CommandRequest& r) {
  // The request is captured by copy because the reference may no longer be valid when the pool
  // runs the lambda.
  r.app().tasks().spawn_blocking([r] {
    r.answer(Reply::json("\"later\""));
    r.answer(Reply::json("\"twice\""));
  });
}
// The last row has no function that returns a reply; its answer comes through the request alone.
constexpr app::CommandEntry test_commands[] = {
    {"echo_raw_bytes", false, echo_raw},
    {"where_am_i_run", true, on_worker},
    {"answers_twice", false, answer_twice},
    {"answers_later", true, nullptr, answer_from_the_blocking_pool},
};

TEST(DispatchCommand, WrappersAnswerOnceSyncAsyncAndRaw) {
  auto app = testing::TestApp::started();
  on_worker(desktop::CommandRequest(app.desktop(), "popover", "x", nlohmann::json::object(), {},
                                    nullptr));  // pins the main thread's id
  app->set_command_handler([](desktop::CommandRequest r) {
    return app::dispatch_command_in(test_commands, std::move(r));
  });

  // All 256 byte values, zero included, so handling the body as text or as a zero-terminated
  // string would change it.
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  auto raw = app->invoke_raw("echo_raw_bytes", every_byte, {{"slot", "natural-1"}});
  EXPECT_EQ(raw.kind, Reply::Kind::Bytes);
  EXPECT_EQ(raw.data, every_byte + "natural-1");

  EXPECT_EQ(app->invoke("where_am_i_run").data, "\"worker\"");
  // The first answer wins: the "2" that the function returns afterwards is dropped.
  EXPECT_EQ(app->invoke("answers_twice").data, "1");
  EXPECT_EQ(app->invoke("answers_later").data, "\"later\"");
  // One letter short of a name in the table, so matching by prefix would fail here.
  EXPECT_EQ(app->invoke("echo_raw_byte").data, "Command echo_raw_byte not found");
}

}  // namespace
}  // namespace quillmar
