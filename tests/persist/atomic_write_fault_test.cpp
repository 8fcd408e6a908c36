// The atomic writes failed, or their process killed, at each of their steps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "data_files.h"
#include "persist/file_io.h"
#include "persist/write_faults.h"
#include "test_app.h"

namespace quillmar::persist {
namespace {

using desktop::Reply;
using testing::DataDir;

// Installed for one scope, so that a failed assertion cannot leave it behind for the next test.
class InstalledPlan {
 public:
  explicit InstalledPlan(WriteFaultPlan& plan) { set_write_fault_plan(&plan); }
  ~InstalledPlan() { set_write_fault_plan(nullptr); }
  InstalledPlan(const InstalledPlan&) = delete;
  InstalledPlan& operator=(const InstalledPlan&) = delete;
};

// Fails `step` with `error_number` and lets every other step be; records the steps it saw.
class FailStep : public WriteFaultPlan {
 public:
  FailStep(WriteStep step, int error_number) : step_(step), error_number_(error_number) {}
  int at(WriteStep step) override {
    seen.push_back(step);
    return step == step_ ? error_number_ : 0;
  }
  bool reached() const { return std::find(seen.begin(), seen.end(), step_) != seen.end(); }
  std::vector<WriteStep> seen;

 private:
  WriteStep step_;
  int error_number_;
};

class KillAt : public WriteFaultPlan {
 public:
  explicit KillAt(WriteStep step) : step_(step) {}
  int at(WriteStep step) override {
    if (step == step_) raise(SIGKILL);
    return 0;
  }

 private:
  WriteStep step_;
};

struct Step {
  WriteStep step;
  const char* name;
  int error_number;  // a different one at each step, so that the answer shows whose it is
};

// Every step of a write, in order.
const std::vector<Step> all_steps{
    {WriteStep::CreateDirectory, "create directory", EACCES},
    {WriteStep::RemoveLeftover, "remove leftover", EBUSY},
    {WriteStep::Open, "open", EMFILE},
    {WriteStep::Write, "write", ENOSPC},
    {WriteStep::Sync, "sync", EIO},
    {WriteStep::Close, "close", EDQUOT},
    {WriteStep::Rename, "rename", EXDEV},
    {WriteStep::SyncDirectory, "sync directory", EROFS},
};

struct Mode {
  const char* name;
  LeftoverTemporary leftover;
};

const std::vector<Mode> modes{{"reused temporary", LeftoverTemporary::Reuse},
                              {"removed temporary", LeftoverTemporary::Remove}};

std::vector<Step> steps_of(LeftoverTemporary leftover) {
  std::vector<Step> steps;
  for (const auto& step : all_steps) {
    if (step.step != WriteStep::RemoveLeftover || leftover == LeftoverTemporary::Remove) {
      steps.push_back(step);
    }
  }
  return steps;
}

// Only once the rename has happened is the new file the one in place.
bool replaces_at(const Step& step) { return step.step == WriteStep::SyncDirectory; }

const std::string old_bytes(100000, 'o');
const std::string new_bytes(300000, 'n');

TEST(AtomicWriteFault, StepsRunInOrderWithTheDataSyncedBeforeTheRename) {
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.name);
    DataDir dir;
    FailStep nothing(WriteStep::SyncDirectory, 0);  // error 0: it only records
    InstalledPlan installed(nothing);
    ASSERT_TRUE(write_file_atomically(dir.path(), "settings.json", new_bytes, mode.leftover));
    std::vector<WriteStep> expected;
    for (const auto& step : steps_of(mode.leftover)) expected.push_back(step.step);
    EXPECT_EQ(nothing.seen, expected);
    EXPECT_EQ(dir.read("settings.json"), new_bytes);
  }
}

TEST(AtomicWriteFault, FailedStepKeepsThePreviousFileAndAnswersItsError) {
  for (const auto& mode : modes) {
    for (const auto& step : steps_of(mode.leftover)) {
      SCOPED_TRACE(std::string(mode.name) + ", " + step.name);
      DataDir dir;
      dir.put("favorites.json", old_bytes);
      {
        FailStep plan(step.step, step.error_number);
        InstalledPlan installed(plan);
        auto written =
            write_file_atomically(dir.path(), "favorites.json", new_bytes, mode.leftover);
        ASSERT_TRUE(plan.reached());
        if (replaces_at(step)) {
          EXPECT_TRUE(written);
        } else {
          ASSERT_FALSE(written);
          EXPECT_EQ(written.error(), io_error_text(step.error_number));
        }
        EXPECT_EQ(dir.read("favorites.json"), replaces_at(step) ? new_bytes : old_bytes);
        EXPECT_FALSE(dir.has("favorites.json.tmp"));
      }
      // Nothing of the failure is left to stop the next write.
      ASSERT_TRUE(write_file_atomically(dir.path(), "favorites.json", "next", mode.leftover));
      EXPECT_EQ(dir.read("favorites.json"), "next");
      EXPECT_FALSE(dir.has("favorites.json.tmp"));
    }
  }
}

TEST(AtomicWriteFault, SaveCommandAnswersTheFailedStepsError) {
  testing::TestApp app;
  app.start();
  app.dir.put("natural-20-sound", old_bytes);
  for (const auto& step : steps_of(LeftoverTemporary::Remove)) {
    SCOPED_TRACE(step.name);
    FailStep plan(step.step, step.error_number);
    InstalledPlan installed(plan);
    auto reply = app.invoke_raw("save_sound", new_bytes, {{"slot", "natural-20"}});
    if (replaces_at(step)) {
      EXPECT_EQ(reply.kind, Reply::Kind::Json);
      EXPECT_EQ(reply.data, "null");
    } else {
      EXPECT_EQ(reply.kind, Reply::Kind::Error);
      EXPECT_EQ(reply.data, "Couldn't save the file: " + io_error_text(step.error_number));
    }
    EXPECT_EQ(app.dir.read("natural-20-sound"), replaces_at(step) ? new_bytes : old_bytes);
    EXPECT_FALSE(app.dir.has("natural-20-sound.tmp"));
  }
}

// The write runs in a child that the plan kills with SIGKILL as `step` comes.
void write_killed_at(const DataDir& dir, WriteStep step, LeftoverTemporary leftover) {
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    KillAt plan(step);
    set_write_fault_plan(&plan);
    (void)write_file_atomically(dir.path(), "settings.json", new_bytes, leftover);
    _exit(0);  // the step never came
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

TEST(AtomicWriteFault, KilledWriterLeavesTheOldFileOrTheNewOneWhole) {
  for (const auto& mode : modes) {
    for (const auto& step : steps_of(mode.leftover)) {
      SCOPED_TRACE(std::string(mode.name) + ", " + step.name);
      DataDir dir;
      dir.put("settings.json", old_bytes);
      ASSERT_NO_FATAL_FAILURE(write_killed_at(dir, step.step, mode.leftover));
      EXPECT_EQ(dir.read("settings.json"), replaces_at(step) ? new_bytes : old_bytes);
      // Whatever temporary file the dead writer left is taken over by the next write.
      ASSERT_TRUE(write_file_atomically(dir.path(), "settings.json", "next", mode.leftover));
      EXPECT_EQ(dir.read("settings.json"), "next");
      EXPECT_FALSE(dir.has("settings.json.tmp"));
    }
  }
}

}  // namespace
}  // namespace quillmar::persist
