/*
 * Runs the commands that save, load and remove the tray image and the two sounds, and compares
 * their exact replies and what is left in the data directory. Saves send a raw body, with the
 * sound's slot in a header; loads and removals take the slot as a JSON argument. The tests also
 * fix the order of the checks: slot, kind of body, emptiness, size, then the image marker.
 * Failures are staged by blocking paths in the directory or by unsetting HOME.
 */
#include "persist/media_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "persist/file_io.h"
#include "test_app.h"

namespace quillmar::persist {
namespace {

namespace fs = std::filesystem;
using desktop::Reply;
using testing::TestApp;

const std::string jpeg_head = "\xFF\xD8\xFF";

// Builds a body of exactly `size` bytes, head included: sized(4194305, jpeg_head) is the 3 marker
// bytes and 4194302 times 'b'. `size` must not be below the head's length, because the unsigned
// subtraction would wrap around.
std::string sized(std::size_t size, const std::string& head = "") {
  return head + std::string(size - head.size(), 'b');
}

Reply error_reply(const std::string& text) { return Reply::error(text); }

void expect_reply(const Reply& actual, const Reply& expected) {
  EXPECT_EQ(actual.kind, expected.kind) << actual.data.substr(0, 80);
  EXPECT_EQ(actual.data, expected.data);
}

class MediaCommands : public ::testing::Test {
 protected:
  void SetUp() override { app_.start(); }
  TestApp app_;
};

TEST_F(MediaCommands, SaveTrayImageChecksInOrder) {
  struct Case {
    const char* label;
    std::string body;
    Reply reply;
  };
  // The limit is 4194304 bytes (4 * 1024 * 1024), which is still accepted; one byte more is
  // refused. The size is judged before the marker, so an oversized body without it gets the size
  // error. The three marker bytes alone pass as an image.
  const std::vector<Case> cases{
      {"empty", "", error_reply("The file is empty.")},
      {"too large", sized(4194305, jpeg_head), error_reply("The file is too large.")},
      {"too large even without the marker", sized(4194305), error_reply("The file is too large.")},
      {"two bytes of the marker", "\xFF\xD8", error_reply("That file is not an image.")},
      {"a PNG", "\x89PNG\r\n\x1a\n", error_reply("That file is not an image.")},
      {"at the limit", sized(4194304, jpeg_head), Reply::null()},
      {"the marker alone", jpeg_head, Reply::null()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one data directory, so a refused save is held to the state found just before
    // it.
    auto before = app_.dir.read("tray-image.jpg");
    expect_reply(app_.invoke_raw("save_tray_image", c.body), c.reply);
    // A Json reply means success, since Reply::null() is what a good save answers. The file must
    // then hold the body; otherwise it keeps its earlier content or stays absent.
    EXPECT_EQ(app_.dir.read("tray-image.jpg"), c.reply.kind == Reply::Kind::Json ? c.body : before);
    auto loaded = app_.invoke("load_tray_image");
    EXPECT_EQ(loaded.kind, Reply::Kind::Bytes);
    EXPECT_EQ(loaded.data, app_.dir.read("tray-image.jpg").value_or(""));
  }
  EXPECT_FALSE(app_.dir.has("tray-image.jpg.tmp"));
}

TEST_F(MediaCommands, JsonBodyIsRefusedBeforeAnythingElse) {
  // With the directory gone, the last check catches a refused command that creates it.
  fs::remove_all(app_.dir.path());
  expect_reply(app_.invoke("save_tray_image", R"({"bytes":[255,216,255]})"),
               error_reply("Expected the file's bytes."));
  // There is neither a slot header nor a raw body here, and the slot error wins.
  expect_reply(app_.invoke("save_sound"), error_reply("No such sound."));
  EXPECT_FALSE(fs::exists(app_.dir.path()));
}

TEST_F(MediaCommands, SaveSoundChecksTheSlotFirst) {
  struct Case {
    const char* label;
    std::optional<std::string> slot;
    std::string body;
    Reply reply;
  };
  // 2097152 bytes (2 * 1024 * 1024) is the largest accepted sound. Slot names must match exactly,
  // and a wrong slot is reported even when the body is empty too. Unlike the image, the content is
  // not examined: the four bytes "RIFF" are enough.
  const std::vector<Case> cases{
      {"no slot", std::nullopt, "", error_reply("No such sound.")},
      {"another slot", "natural-2", "", error_reply("No such sound.")},
      {"capitals", "NATURAL-20", "x", error_reply("No such sound.")},
      {"a path", "../natural-20", "x", error_reply("No such sound.")},
      {"empty", "natural-20", "", error_reply("The file is empty.")},
      {"too large", "natural-1", sized(2097153), error_reply("The file is too large.")},
      {"at the limit", "natural-1", sized(2097152), Reply::null()},
      {"any content", "natural-20", "RIFF", Reply::null()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    desktop::Headers headers;
    if (c.slot) headers["slot"] = *c.slot;
    expect_reply(app_.invoke_raw("save_sound", c.body, headers), c.reply);
  }
  EXPECT_EQ(app_.dir.read("natural-1-sound"), sized(2097152));
  EXPECT_EQ(app_.dir.read("natural-20-sound"), "RIFF");
  EXPECT_FALSE(app_.dir.has("natural-2-sound"));
  // The image command ignores a slot header; it refuses the empty body.
  expect_reply(app_.invoke_raw("save_tray_image", "", {{"slot", "natural-20"}}),
               error_reply("The file is empty."));
  expect_reply(app_.invoke("save_sound", R"({"slot":"natural-20"})"),
               error_reply("No such sound."));  // a header, not an argument
}

TEST_F(MediaCommands, JsonBodyWithAGoodSlotIsRefused) {
  // Built by hand because this case needs a JSON body together with a good slot header. Once the
  // slot is accepted, the kind of body is the next check.
  desktop::CommandRequest request(app_.desktop(), "popover", "save_sound",
                                  desktop::CommandBody(nlohmann::json::object()),
                                  {{"slot", "natural-1"}}, nullptr);
  expect_reply(save_sound(request), error_reply("Expected the file's bytes."));
  // An empty raw body gets past the kind check and fails on emptiness instead.
  desktop::CommandRequest raw(app_.desktop(), "popover", "save_sound",
                              desktop::CommandBody(std::string()), {{"slot", "natural-1"}},
                              nullptr);
  expect_reply(save_sound(raw), error_reply("The file is empty."));
}

TEST_F(MediaCommands, LoadAnswersBytesOrAnEmptyBody) {
  auto empty = Reply::bytes("");
  expect_reply(app_.invoke("load_sound", R"({"slot":"natural-1"})"), empty);
  expect_reply(app_.invoke("load_sound", R"({"slot":"natural-3"})"), error_reply("No such sound."));
  expect_reply(app_.invoke("load_sound", "{}"),
               error_reply("invalid args `slot` for command `load_sound`: command load_sound "
                           "missing required key slot"));
  expect_reply(app_.invoke("remove_sound", R"({"slot":1})"),
               error_reply("invalid args `slot` for command `remove_sound`: invalid type: "
                           "integer `1`, expected a string"));

  app_.dir.put("natural-1-sound", "\x00\x01 sound");
  expect_reply(app_.invoke("load_sound", R"({"slot":"natural-1"})"),
               Reply::bytes("\x00\x01 sound"));

  struct Case {
    const char* label;
    std::function<void()> place;
  };
  const std::vector<Case> unusable{
      {"not a JPEG", [&] { app_.dir.put("tray-image.jpg", "GIF89a"); }},
      {"empty", [&] { app_.dir.put("tray-image.jpg", ""); }},
      {"too large", [&] { app_.dir.put("tray-image.jpg", sized(4194305, jpeg_head)); }},
      {"a directory",
       [&] {
         // The case before this one left a regular file under the name, and a directory cannot be
         // created over it.
         fs::remove(app_.dir / "tray-image.jpg");
         fs::create_directories(app_.dir / "tray-image.jpg");
       }},
  };
  for (const auto& c : unusable) {
    SCOPED_TRACE(c.label);
    c.place();
    expect_reply(app_.invoke("load_tray_image"), empty);
    // An unusable image is answered as empty but not deleted.
    EXPECT_TRUE(app_.dir.has("tray-image.jpg"));
  }
}

TEST_F(MediaCommands, RemoveTakesTheFileAwayAndAMissingOneIsFine) {
  expect_reply(app_.invoke("remove_tray_image"), Reply::null());
  expect_reply(app_.invoke("remove_sound", R"({"slot":"natural-20"})"), Reply::null());
  expect_reply(app_.invoke("remove_sound", R"({"slot":"natural"})"), error_reply("No such sound."));

  app_.dir.put("tray-image.jpg", jpeg_head);
  app_.dir.put("natural-20-sound", "x");
  expect_reply(app_.invoke("remove_tray_image"), Reply::null());
  expect_reply(app_.invoke("remove_sound", R"({"slot":"natural-20"})"), Reply::null());
  EXPECT_FALSE(app_.dir.has("tray-image.jpg"));
  EXPECT_FALSE(app_.dir.has("natural-20-sound"));

  // The error text alone, without the save prefix.
  fs::create_directories(app_.dir / "natural-1-sound");
  expect_reply(app_.invoke("remove_sound", R"({"slot":"natural-1"})"),
               error_reply(io_error_text(EISDIR)));
}

TEST_F(MediaCommands, LeftoverTemporaryFileDoesNotStopTheNextSave) {
  // A save goes through the target's name plus `.tmp`, so an old file there must be replaced and
  // gone afterwards.
  app_.dir.put("natural-1-sound.tmp", "left from a crash");
  expect_reply(app_.invoke_raw("save_sound", "new", {{"slot", "natural-1"}}), Reply::null());
  EXPECT_EQ(app_.dir.read("natural-1-sound"), "new");
  EXPECT_FALSE(app_.dir.has("natural-1-sound.tmp"));
}

TEST_F(MediaCommands, FailedSaveLeavesThePreviousFile) {
  app_.dir.put("natural-20-sound", "old");
  // With the temporary path blocked, the save fails before it touches the real file, which is why
  // the old sound survives.
  testing::put_obstacle(app_.dir / "natural-20-sound.tmp");
  auto reply = app_.invoke_raw("save_sound", "new", {{"slot", "natural-20"}});
  expect_reply(reply, error_reply("Couldn't save the file: " + io_error_text(EISDIR)));
  EXPECT_EQ(app_.dir.read("natural-20-sound"), "old");
}

TEST_F(MediaCommands, DataDirectoryThatCannotBeCreated) {
  fs::remove_all(app_.dir.path());
  testing::put_file(app_.dir.path(), "in the way");
  auto reply = app_.invoke_raw("save_tray_image", jpeg_head);
  EXPECT_EQ(reply.kind, Reply::Kind::Error);
  // rfind at position 0 tests for a prefix. The reason after it is not fixed, only required to be
  // there.
  EXPECT_EQ(reply.data.rfind("Couldn't save the file: ", 0), 0u) << reply.data;
  EXPECT_GT(reply.data.size(), std::string("Couldn't save the file: ").size());
  expect_reply(app_.invoke("load_tray_image"), Reply::bytes(""));
  EXPECT_TRUE(fs::is_regular_file(app_.dir.path()));
}

TEST_F(MediaCommands, WithoutAHomeEveryCommandAnswersUnknownPath) {
  // The app is already running when HOME goes, so the directory has to be looked up when a command
  // runs and not remembered from the start.
  unsetenv("HOME");
  const auto unknown = error_reply("unknown path");
  expect_reply(app_.invoke_raw("save_tray_image", jpeg_head), unknown);
  expect_reply(app_.invoke_raw("save_sound", "x", {{"slot", "natural-1"}}), unknown);
  expect_reply(app_.invoke("load_tray_image"), unknown);
  expect_reply(app_.invoke("load_sound", R"({"slot":"natural-1"})"), unknown);
  expect_reply(app_.invoke("remove_tray_image"), unknown);
  expect_reply(app_.invoke("remove_sound", R"({"slot":"natural-20"})"), unknown);
  // A bad slot is answered before the directory is looked for.
  expect_reply(app_.invoke("load_sound", R"({"slot":"x"})"), error_reply("No such sound."));
}

}  // namespace
}  // namespace quillmar::persist
