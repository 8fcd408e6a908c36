/*
 * Streams a gzip-compressed tar from memory to disk through libarchive, judging each member's
 * name, type, mode and link target before it is written. Links are checked twice: as text when
 * met, and on disk after the last member, when chains of links can be resolved. The first problem
 * ends the work and leaves what was already written, so the caller has to discard the folder.
 */
#include "update/unpack_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <memory>
#include <set>
#include <system_error>
#include <vector>

namespace quillmar::update {

namespace {

using ReadArchive = std::unique_ptr<archive, decltype(&archive_read_free)>;
using WriteArchive = std::unique_ptr<archive, decltype(&archive_write_free)>;

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Drops empty and "." parts, so "./a//b/" gives "a" and "b"; ".." is kept for the callers to
    // judge.
    if (!part.empty() && part != ".") parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// A link target, read from the member's own folder, that stays inside the unpacked folder when
// read as written (links through other links are checked once everything is on disk).
bool link_stays_inside(const std::string& member, std::string_view target) {
  if (target.empty() || target.front() == '/') return false;
  auto base = components(member);
  // Needs a member with at least one component, which holds because the unpacking loop skips empty
  // paths first.
  base.pop_back();  // the link itself
  for (auto part : components(target)) {
    if (part == "..") {
      // Depth is tracked step by step: for the member "a/b/link", "../../c" ends at "c", while
      // "../../../c" climbs above the top and is refused.
      if (base.empty()) return false;
      base.pop_back();
    } else {
      base.push_back(part);
    }
  }
  return true;
}

bool inside(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto relative = path.lexically_relative(root);
  // The root itself yields "." and so counts as inside. An empty result means no relative path
  // could be formed.
  return !relative.empty() && *relative.begin() != "..";
}

// Every link, resolved on disk through whatever links it passes, must end inside `root`.
Status check_links_on_disk(const std::filesystem::path& root) {
  std::error_code ec;
  // The iterator does not descend through folder links, so the walk stays in the real tree and
  // cannot loop.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_symlink(ec)) continue;
    auto target = std::filesystem::read_symlink(it->path(), ec);
    if (ec) break;
    // weakly_canonical accepts a path whose end does not exist, so a dangling link passes as long
    // as it would end inside.
    auto resolved = std::filesystem::weakly_canonical(it->path().parent_path() / target, ec);
    if (ec || !inside(resolved, root)) {
      return error("the archive holds a link that leads outside it");
    }
  }
  if (ec) return error("cannot read the unpacked archive: " + ec.message());
  return {};
}

std::string archive_error(archive* a, std::string_view action) {
  const char* text = archive_error_string(a);
  return std::string(action) + (text ? std::string(": ") + text : std::string());
}

}  // namespace

Result<std::string> member_path(std::string_view name) {
  if (name.empty()) return error("the archive holds a member without a name");
  if (name.front() == '/') return error("the archive holds an absolute path");
  std::string plain;
  for (auto part : components(name)) {
    if (part == "..") return error("the archive holds a path that leaves it");
    if (!plain.empty()) plain += '/';
    plain += part;
  }
  // Can be empty without an error, as for "./"; that is the archive's top folder, and the caller
  // skips it.
  return plain;
}

Status unpack_archive(std::string_view bytes, const std::filesystem::path& into) {
  std::error_code ec;
  // No links above: the writer refuses to pass through any.
  auto root = std::filesystem::canonical(into, ec);
  if (ec) return error("cannot open the unpacking folder: " + ec.message());

  ReadArchive reader(archive_read_new(), archive_read_free);
  WriteArchive writer(archive_write_disk_new(), archive_write_free);
  if (!reader || !writer) return error("cannot start unpacking");
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_PERM |
                                                   ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                   ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  // The reader works on the caller's memory without copying it, so `bytes` must stay alive until
  // the reader is freed.
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    return error(archive_error(reader.get(), "not a tar.gz archive"));
  }

  std::set<std::string> seen;
  for (;;) {
    archive_entry* entry = nullptr;
    int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // Warnings count as failures too, since anything but ARCHIVE_OK is refused.
    if (status != ARCHIVE_OK) return error(archive_error(reader.get(), "cannot read the archive"));

    const char* name = archive_entry_pathname(entry);
    auto path = member_path(name ? name : "");
    if (!path) return error(path.error());
    if (path->empty()) continue;  // the archive's own top folder
    // Compared in cleaned form, so "a" and "./a" are the same member and a later one cannot
    // overwrite an earlier one.
    if (!seen.insert(*path).second) return error("the archive holds a member twice: " + *path);

    auto type = archive_entry_filetype(entry);
    // Tested apart from the type, because a hard link is marked by its target field and can
    // otherwise look like a regular file.
    if (archive_entry_hardlink(entry) != nullptr) {
      return error("the archive holds a hard link: " + *path);
    }
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) {
      return error("the archive holds a special file: " + *path);
    }
    auto mode = archive_entry_mode(entry);
    if ((mode & (S_ISUID | S_ISGID)) != 0) {
      return error("the archive holds a set-id file: " + *path);
    }
    if (type == AE_IFLNK) {
      const char* target = archive_entry_symlink(entry);
      if (!target || !link_stays_inside(*path, target)) {
        return error("the archive holds a link that leads outside it: " + *path);
      }
    }

    // The entry now carries a full path, so writing does not depend on the process's working
    // folder.
    archive_entry_set_pathname(entry, (root / *path).c_str());
    // Folders stay ours to fill and to remove again.
    auto perm = archive_entry_perm(entry) & 0755;
    // The mask removes write permission for group and others: a file of 0777 becomes 0755. A
    // folder of 0555 becomes 0755, because its owner bits are added back.
    archive_entry_set_perm(entry, type == AE_IFDIR ? perm | 0700 : perm);
    if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
      return error(archive_error(writer.get(), "cannot unpack " + *path));
    }
    if (type == AE_IFREG) {
      const void* block = nullptr;
      std::size_t size = 0;
      la_int64_t offset = 0;
      for (;;) {
        int read = archive_read_data_block(reader.get(), &block, &size, &offset);
        if (read == ARCHIVE_EOF) break;
        if (read != ARCHIVE_OK)
          return error(archive_error(reader.get(), "cannot read the archive"));
        // Blocks go to the offset the reader reports, which keeps the holes of a sparse file in
        // place.
        if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK) {
          return error(archive_error(writer.get(), "cannot unpack " + *path));
        }
      }
    }
    if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
      return error(archive_error(writer.get(), "cannot unpack " + *path));
    }
  }
  // Closing applies the folder attributes libarchive postponed. Done explicitly, because the
  // deleter would discard a failure.
  if (archive_write_close(writer.get()) != ARCHIVE_OK) {
    return error(archive_error(writer.get(), "cannot finish unpacking"));
  }
  // Has to come last, since a link may pass through members that are unpacked after it.
  return check_links_on_disk(root);
}

}  // namespace quillmar::update
