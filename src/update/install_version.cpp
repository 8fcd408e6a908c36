/*
 * Takes an exclusive lock, clears leftovers, unpacks and checks the archive in the staging folder,
 * flushes it, then makes it visible with two renames: staging to the version folder, and a fresh
 * link over `current`. The order carries the guarantee: nothing is renamed until the files are
 * checked and flushed, and a displaced folder of the same version is kept until the switch
 * succeeds. The lock and the staging folder are released by destructors, so early returns need no
 * cleanup of their own.
 */
#include "update/install_version.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "update/unpack_archive.h"

namespace quillmar::update {

namespace {

namespace fs = std::filesystem;

// A file descriptor closed on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // A negative value marks a failed open and is skipped. Copying is deleted, so a descriptor is
  // closed once.
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads `errno` when called, so call it straight after the failing system call, before cleanup can
// overwrite the value.
std::string os_error(std::string_view action) {
  return std::string(action) + ": " + std::error_code(errno, std::generic_category()).message();
}

// Removes the staging folder however the install ends.
class StagingGuard {
 public:
  explicit StagingGuard(fs::path path) : path_(std::move(path)) {}
  StagingGuard(const StagingGuard&) = delete;
  StagingGuard& operator=(const StagingGuard&) = delete;
  ~StagingGuard() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }

 private:
  fs::path path_;
};

Status check_program(const fs::path& folder) {
  struct stat info {};
  fs::path program = folder / installed_program_name;
  // lstat does not follow links, so a symbolic link under the program's name is refused even when
  // it leads to an executable.
  if (::lstat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      (info.st_mode & S_IXUSR) == 0) {
    return error("the archive holds no program named " + std::string(installed_program_name));
  }
  return {};
}

// The unpacked files reach the disk before `current` can name them.
Status flush_to_disk(const fs::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // syncfs flushes the whole file system that holds the folder, which covers every unpacked file
  // without opening each one.
  if (fd.get() < 0 || ::syncfs(fd.get()) != 0) return error(os_error("cannot write the update"));
  return {};
}

void sync_folder(const fs::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The result is dropped because the caller has already switched versions by then and has nothing
  // to undo.
  if (fd.get() >= 0) (void)::fsync(fd.get());
}

}  // namespace

Status install_version(const InstalledLayout& layout, std::string_view version,
                       std::string_view archive) {
  std::error_code ec;
  // Emptiness is tested first because front() needs a character. Refusing a leading dot also keeps
  // a version from colliding with `.staging` or `.replaced`, which live in the same folder.
  if (version.empty() || version == "." || version == ".." || version.front() == '.' ||
      version.find('/') != std::string_view::npos) {
    return error("not a version folder name");
  }
  fs::create_directories(layout.versions(), ec);
  if (ec) return error("cannot make the versions folder: " + ec.message());

  // One install at a time, across processes: they share the staging folder.
  fs::path lock_path = layout.root / ".install.lock";
  Descriptor lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return error(os_error("cannot lock the installation"));
  // LOCK_NB makes a second install fail at once instead of waiting. The kernel drops the lock when
  // the descriptor closes, even if the process is killed, so the lock file itself can stay.
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) return error("another install is running");

  // What an interrupted install left.
  fs::path next_link = layout.root / ".current.new";
  fs::path replaced = layout.versions() / ".replaced";
  fs::remove_all(layout.staging(), ec);
  fs::remove(next_link, ec);
  fs::remove_all(replaced, ec);
  if (fs::exists(fs::symlink_status(layout.staging()))) {
    return error("cannot remove the leftover staging folder");
  }

  // Declared after the lock, so it is destroyed first and the staging folder is removed while the
  // lock is still held. After a successful rename the path no longer exists and the removal does
  // nothing.
  StagingGuard guard(layout.staging());
  if (::mkdir(layout.staging().c_str(), 0755) != 0) {
    return error(os_error("cannot make the staging folder"));
  }
  if (auto unpacked = unpack_archive(archive, layout.staging()); !unpacked) return unpacked;
  if (auto program = check_program(layout.staging()); !program) return program;
  if (auto flushed = flush_to_disk(layout.staging()); !flushed) return flushed;

  // A folder of this version from before (an earlier install of it) makes room, and comes back
  // when anything below fails.
  fs::path target = layout.version(version);
  // symlink_status looks at the entry itself, so a dangling link under this name also counts and
  // is moved aside.
  bool had_target = fs::exists(fs::symlink_status(target));
  if (had_target && ::rename(target.c_str(), replaced.c_str()) != 0) {
    return error(os_error("cannot replace version " + std::string(version)));
  }
  auto restore = [&] {
    if (had_target) {
      // The new folder has to go first, since a folder cannot be renamed over one that has
      // contents.
      fs::remove_all(target, ec);
      (void)::rename(replaced.c_str(), target.c_str());
    }
  };
  if (::rename(layout.staging().c_str(), target.c_str()) != 0) {
    // The message is built before restore(), whose own calls may change `errno`.
    std::string failure = os_error("cannot put version " + std::string(version) + " in place");
    restore();
    return error(failure);
  }

  // The link text is relative, for example `versions/1.0.2`, and resolves from the root, so it
  // does not depend on where the root lies.
  fs::path link_text = fs::path("versions") / version;
  // symlink() cannot replace an existing name, so the link is made under a temporary name and
  // renamed over `current` in one step.
  if (::symlink(link_text.c_str(), next_link.c_str()) != 0 ||
      ::rename(next_link.c_str(), layout.current().c_str()) != 0) {
    std::string failure = os_error("cannot switch to version " + std::string(version));
    fs::remove(next_link, ec);
    if (had_target) {
      restore();
    } else {
      fs::remove_all(target, ec);
    }
    return error(failure);
  }
  sync_folder(layout.root);
  // Only now is the displaced folder dispensable, because restore() needed it until the switch
  // succeeded.
  fs::remove_all(replaced, ec);
  return {};
}

}  // namespace quillmar::update
