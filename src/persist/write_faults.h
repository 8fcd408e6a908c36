// Fault injection under the atomic writes: a test installs a plan that can fail any step.
// No plan is installed in normal runs; each step then costs one pointer load.
#pragma once

namespace quillmar::persist {

// The steps of write_file_atomically, in the order they run.
enum class WriteStep {
  CreateDirectory,
  RemoveLeftover,  // only when the leftover temporary file is removed rather than reused
  Open,
  Write,  // once per write call
  Sync,   // the temporary file's data to the storage medium
  Close,
  Rename,
  SyncDirectory,  // after the rename: the new file is already in place
};

class WriteFaultPlan {
 public:
  virtual ~WriteFaultPlan() = default;
  // Called as each step is about to run (the close: once it has run, since the descriptor goes
  // either way). An error number fails the step as if the system call had; 0 lets it be.
  virtual int at(WriteStep step) = 0;
};

// Installs `plan` for every atomic write of the process; null removes it. The plan must outlive
// its installation and be safe to call from whichever thread writes.
void set_write_fault_plan(WriteFaultPlan* plan);

}  // namespace quillmar::persist
