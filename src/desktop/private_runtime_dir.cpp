#include "desktop/private_runtime_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quillmar::desktop {

namespace {

// Opens without following a link and checks what was opened, so the check and the directory
// are the same object.
Status check_private(const std::string& path, bool fix_mode) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return error("the runtime directory " + path + " cannot be opened: " + std::strerror(errno));
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
  if (ok && (info.st_mode & 077) != 0) {
    // Ours but open to others: only our own fallback directory is tightened, never the session's.
    ok = fix_mode && ::fchmod(fd, 0700) == 0;
  }
  ::close(fd);
  if (!ok) return error("the runtime directory " + path + " is not private to this user");
  return {};
}

}  // namespace

Result<std::string> private_runtime_dir() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    std::string path(runtime);
    if (auto ok = check_private(path, false); !ok) return error(ok.error());
    return path;
  }
  const char* temporary = std::getenv("TMPDIR");
  std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
  std::string path = base + "/quillmar-" + std::to_string(::getuid());
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return error("the runtime directory " + path + " cannot be made: " + std::strerror(errno));
  }
  if (auto ok = check_private(path, true); !ok) return error(ok.error());
  return path;
}

}  // namespace quillmar::desktop
