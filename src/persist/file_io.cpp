/*
 * Reads files whole or up to a limit, and replaces a file so that a failure before the rename
 * leaves the old content in place. write_file_atomically creates the directory, fills and flushes
 * a temporary file beside the target, closes it, renames it and flushes the directory. These steps
 * consult faulted, so an installed plan can make them fail as a system call would. Failures travel
 * in errno until errno_error turns them into text, so no other call may come between.
 */
#include "persist/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "persist/write_faults.h"

namespace quillmar::persist {

namespace {

// Null means no injected failures. The plan is not owned here, so it must outlive every write that
// may still use it.
std::atomic<WriteFaultPlan*> fault_plan{nullptr};

// True when the installed plan fails `step`; errno then holds its error, as after a failed call.
bool faulted(WriteStep step) {
  // Pairs with the release store in set_write_fault_plan, so a writing thread sees the plan fully
  // set up.
  WriteFaultPlan* plan = fault_plan.load(std::memory_order_acquire);
  if (plan == nullptr) return false;
  int error_number = plan->at(step);
  if (error_number == 0) return false;
  errno = error_number;
  return true;
}

// Fits calls that return -1 and set errno; a signal arriving during the call then does not count
// as a failure.
template <class Call>
auto retry_interrupted(Call call) {
  for (;;) {
    auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

Error errno_error() { return error(io_error_text(errno)); }

// Owns one descriptor and closes it at scope end. Copying is barred because two owners would close
// the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Retrying close() after EINTR can close a descriptor another thread just opened.
  int close() {
    if (fd_ < 0) return 0;
    int result = ::close(fd_);
    // Cleared even if closing failed, so the destructor does not close a number that may since
    // have been reused.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

Status write_fully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    auto written = faulted(WriteStep::Write)
                       ? -1
                       : retry_interrupted([&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (written < 0) return errno_error();
    // write may take fewer bytes than offered: if 4096 of 10000 are taken, the next round offers
    // the remaining 5904.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

Status flush_to_storage(int fd) {
  if (faulted(WriteStep::Sync)) return errno_error();
#if defined(__APPLE__)
  // On Apple systems fsync may leave data in the drive's own cache, so the full flush is tried
  // first; where it fails, plain fsync decides the result.
  if (retry_interrupted([&] { return ::fcntl(fd, F_FULLFSYNC); }) == 0) return {};
#endif
  if (retry_interrupted([&] { return ::fsync(fd); }) != 0) return errno_error();
  return {};
}

// So that the rename itself survives a power cut; the new file is in place either way.
void flush_directory(const std::filesystem::path& dir) {
  // Failures here are dropped because the rename has already happened, and reporting one would
  // suggest that the old file is still there.
  if (faulted(WriteStep::SyncDirectory)) return;
  FileDescriptor fd(
      retry_interrupted([&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  if (fd.valid()) (void)retry_interrupted([&] { return ::fsync(fd.get()); });
}

Status make_directories(const std::filesystem::path& dir) {
  if (faulted(WriteStep::CreateDirectory)) return errno_error();
  std::error_code failure;
  // A directory that already exists is not an error.
  std::filesystem::create_directories(dir, failure);
  if (failure) return error(failure.message());
  return {};
}

}  // namespace

void set_write_fault_plan(WriteFaultPlan* plan) {
  fault_plan.store(plan, std::memory_order_release);
}

std::string io_error_text(int error_number) { return std::system_category().message(error_number); }

FileRead read_whole_file(const std::filesystem::path& path) {
  // Non-blocking, so that a pipe in the file's place cannot stall the reader.
  FileDescriptor fd(retry_interrupted(
      [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }));
  // Only an absent file counts as Missing; a denied or otherwise failed open is Failed, which
  // callers treat differently.
  if (!fd.valid()) return {errno == ENOENT ? FileRead::Kind::Missing : FileRead::Kind::Failed, {}};
  struct stat status {};
  // Checked on the open descriptor, so it describes the very file that is read. Directories, pipes
  // and devices are refused.
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return {FileRead::Kind::Failed, {}};
  }
  FileRead read{FileRead::Kind::Read, {}};
  char buffer[65536];
  for (;;) {
    auto got = retry_interrupted([&] { return ::read(fd.get(), buffer, sizeof buffer); });
    if (got < 0) return {FileRead::Kind::Failed, {}};
    if (got == 0) return read;
    read.bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t limit,
                                             std::size_t max_bytes) {
  auto usable = [&](const struct stat& status) {
    // The lower bound comes first, so a negative size is never cast to a huge unsigned one.
    return S_ISREG(status.st_mode) && status.st_size >= 1 &&
           static_cast<std::uintmax_t>(status.st_size) <= limit;
  };
  struct stat status {};
  // Checked by name before opening, because opening a device can have effects of its own.
  if (::stat(path.c_str(), &status) != 0 || !usable(status)) return std::nullopt;
  FileDescriptor fd(retry_interrupted(
      [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }));
  // Looked at again through the descriptor: the name may have been replaced meanwhile.
  if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !usable(status)) return std::nullopt;
  bool whole = max_bytes >= limit;
  // With limit 100 and max_bytes 100, 101 bytes are asked for, and getting all 101 means the file
  // outgrew the limit. With max_bytes 16, just the first 16 are read and returned.
  std::size_t wanted = whole ? limit + 1 : max_bytes;  // one more than allowed shows growth
  std::string bytes(wanted, '\0');
  std::size_t filled = 0;
  while (filled < wanted) {
    auto got = retry_interrupted([&] { return ::read(fd.get(), &bytes[filled], wanted - filled); });
    if (got < 0) return std::nullopt;
    // The file may have shrunk since the size check, so an early end is accepted here.
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  // Applies to whole reads only; a prefix read may return fewer bytes than asked, even none.
  if (whole && (filled == 0 || filled > limit)) return std::nullopt;
  return bytes;
}

Status write_file_atomically(const std::filesystem::path& dir, std::string_view name,
                             std::string_view bytes, LeftoverTemporary leftover) {
  if (auto made = make_directories(dir); !made) return made;
  const auto target = dir / std::string(name);
  // In the same directory as the target, since rename cannot cross file systems.
  const auto temporary = dir / (std::string(name) + ".tmp");

  // Non-blocking, so that a pipe in the temporary file's place fails the open instead of
  // waiting for a reader; it changes nothing for a regular file.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  if (leftover == LeftoverTemporary::Remove) {
    if (faulted(WriteStep::RemoveLeftover)) return errno_error();
    if (auto removed = remove_file(temporary); !removed) return removed;
    // With the leftover removed, exclusive creation fails if the name has reappeared in between,
    // instead of writing into that file.
    flags |= O_EXCL;
  } else {
    // Empties a leftover, so a shorter new text does not keep the old tail.
    flags |= O_TRUNC;
  }
  auto open_temporary = [&] {
    if (faulted(WriteStep::Open)) return -1;
    return retry_interrupted([&] { return ::open(temporary.c_str(), flags, 0666); });
  };
  FileDescriptor fd(open_temporary());
  if (!fd.valid()) {
    // Taken before the unlink, which may overwrite errno.
    Error failed = errno_error();
    // A temporary file of our own may be there from an earlier failure; never a directory.
    (void)::unlink(temporary.c_str());
    return failed;
  }
  // The caller builds the error before this runs, so closing and unlinking cannot change its text.
  auto fail = [&](Error failed) -> Status {
    fd.close();
    (void)::unlink(temporary.c_str());
    return failed;
  };
  if (auto written = write_fully(fd.get(), bytes); !written) return fail(error(written.error()));
  // Must precede the rename: otherwise a power cut could leave the target's name on incomplete
  // data.
  if (auto flushed = flush_to_storage(fd.get()); !flushed) return fail(error(flushed.error()));
  // Closing can report a delayed write error. The real close comes first, so an injected failure
  // leaves no descriptor open.
  if (fd.close() != 0 || faulted(WriteStep::Close)) return fail(errno_error());
  // Replaces the target in one step, so a reader opening it finds either the old content or the
  // new.
  if (faulted(WriteStep::Rename) || ::rename(temporary.c_str(), target.c_str()) != 0) {
    return fail(errno_error());
  }
  flush_directory(dir);
  return {};
}

Status remove_file(const std::filesystem::path& path) {
  // A file already gone counts as removed.
  if (retry_interrupted([&] { return ::unlink(path.c_str()); }) == 0 || errno == ENOENT) return {};
  return errno_error();
}

// An existing file at the new name is replaced.
Status rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return errno_error();
  return {};
}

}  // namespace quillmar::persist
