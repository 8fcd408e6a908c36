// Fixtures the update tests make themselves: minisign keys and signatures through libsodium,
// tar.gz archives through libarchive, an installed layout in a temporary folder, and an HTTP
// client answering by address.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/http_client.h"
#include "update/installed_layout.h"

namespace quillmar::update::fixtures {

// Standard Base64 with padding. The length macro counts the NUL that sodium writes: 3 bytes give a
// length of 5, trimmed to 4 characters.
inline std::string base64(const void* data, std::size_t size) {
  std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), static_cast<const unsigned char*>(data), size,
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

// A minisign key pair made for one test.
struct TestKey {
  // Random and not derived from the key, so a test can copy one key's id into another. Both the
  // public key line and the signature line carry it.
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key{};

  TestKey() {
    // A negative result is the only failure; later keys in the same process get 1, meaning already
    // initialised.
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(public_key.data(), secret_key.data());
    randombytes_buf(key_id.data(), key_id.size());
  }

  std::string public_file() const {
    // The encoded line is 42 bytes: 2 for the algorithm, 8 for the key id and 32 for the public
    // key.
    std::string line = "Ed";
    line.append(reinterpret_cast<const char*>(key_id.data()), key_id.size());
    line.append(reinterpret_cast<const char*>(public_key.data()), public_key.size());
    return "untrusted comment: minisign public key\n" + base64(line.data(), line.size()) + "\n";
  }
  // The build setting's form.
  std::string public_base64() const {
    // Encodes the whole file, comment line included, so the key itself is Base64 within Base64.
    std::string file = public_file();
    return base64(file.data(), file.size());
  }

  // A signature file for `data`; `prehashed` picks "ED" over "Ed".
  std::string sign(const std::string& data, const std::string& trusted_comment,
                   bool prehashed = true) const {
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    // The prehashed form signs a 64-byte BLAKE2b hash of the data, made without a key; the other
    // form signs the data itself.
    if (prehashed) {
      std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
      crypto_generichash(hash.data(), hash.size(),
                         reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr,
                         0);
      crypto_sign_detached(signature.data(), nullptr, hash.data(), hash.size(), secret_key.data());
    } else {
      crypto_sign_detached(signature.data(), nullptr,
                           reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                           secret_key.data());
    }
    // The second signature covers the first signature's raw bytes followed by the trusted comment.
    // That ties the comment to this signature: changing either one makes the second signature
    // wrong. The untrusted comment is covered by neither.
    std::string global_input(signature.begin(), signature.end());
    global_input += trusted_comment;
    std::array<unsigned char, crypto_sign_BYTES> global{};
    crypto_sign_detached(global.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(global_input.data()),
                         global_input.size(), secret_key.data());
    // The encoded line is 74 bytes: 2 for the algorithm, 8 for the key id and 64 for the
    // signature.
    std::string line = prehashed ? "ED" : "Ed";
    line.append(reinterpret_cast<const char*>(key_id.data()), key_id.size());
    line.append(reinterpret_cast<const char*>(signature.data()), signature.size());
    return "untrusted comment: signature from minisign secret key\n" +
           base64(line.data(), line.size()) + "\ntrusted comment: " + trusted_comment + "\n" +
           base64(global.data(), global.size()) + "\n";
  }
};

// One member of a test archive.
struct Member {
  enum class Kind { File, Folder, Link, HardLink, Fifo, Device };
  std::string path;
  Kind kind = Kind::File;
  std::string text;  // a file's content, a link's target
  // May include the set-user-id and set-group-id bits, as in 04755.
  int mode = 0644;
};

inline Member file(std::string path, std::string content, int mode = 0644) {
  return {std::move(path), Member::Kind::File, std::move(content), mode};
}
inline Member folder(std::string path) { return {std::move(path), Member::Kind::Folder, "", 0755}; }
inline Member link(std::string path, std::string target) {
  return {std::move(path), Member::Kind::Link, std::move(target), 0777};
}

// A tar.gz holding `members` exactly as given (no path is cleaned up on the way).
inline std::string tar_gz(const std::vector<Member>& members) {
  // The writer appends to this string through the callback until it is closed, so it has to
  // outlive the writer.
  std::string bytes;
  archive* writer = archive_write_new();
  archive_write_add_filter_gzip(writer);
  archive_write_set_format_pax_restricted(writer);
  // The string's address comes back to the callback as `out`. The callback captures nothing, so it
  // converts to the C function pointer libarchive expects, and returning the full size reports
  // that all bytes were taken.
  archive_write_open(
      writer, &bytes, nullptr,
      [](archive*, void* out, const void* data, size_t size) -> la_ssize_t {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        return static_cast<la_ssize_t>(size);
      },
      nullptr);
  for (const auto& member : members) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, member.path.c_str());
    // The mask keeps the set-id and sticky bits, which the refusal tests need in the archive.
    archive_entry_set_perm(entry, static_cast<mode_t>(member.mode & 07777));
    switch (member.kind) {
      case Member::Kind::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        // The size goes into the header, so it must be set before the header is written and match
        // the data that follows.
        archive_entry_set_size(entry, static_cast<la_int64_t>(member.text.size()));
        break;
      case Member::Kind::Folder: archive_entry_set_filetype(entry, AE_IFDIR); break;
      case Member::Kind::Link:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, member.text.c_str());
        break;
      case Member::Kind::HardLink:
        // A hard link is a regular entry that names another member; it has no size and no data of
        // its own.
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, member.text.c_str());
        break;
      case Member::Kind::Fifo: archive_entry_set_filetype(entry, AE_IFIFO); break;
      case Member::Kind::Device:
        archive_entry_set_filetype(entry, AE_IFCHR);
        archive_entry_set_rdev(entry, makedev(1, 3));
        break;
    }
    archive_write_header(writer, entry);
    // A link's text has already gone into its header as the target, so only files write it as
    // data.
    if (member.kind == Member::Kind::File && !member.text.empty()) {
      archive_write_data(writer, member.text.data(), member.text.size());
    }
    archive_entry_free(entry);
  }
  // Closing writes the end of the tar and the rest of the gzip stream through the callback; until
  // then `bytes` is incomplete.
  archive_write_close(writer);
  archive_write_free(writer);
  return bytes;
}

// A temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place with the name it picked, so it needs a writable string and
    // not a constant.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmar-update-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error code versions are used so that a failed cleanup doesn't throw out of the
    // destructor.
    std::error_code ignored;
    // Whatever a failed test left read-only must still go.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same folder when it is destroyed, while the other object still uses
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file that can't be opened reads as an empty text, so a missing file shows up as a failed
// comparison.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, const std::string& content,
                       std::filesystem::perms perms = std::filesystem::perms(0644)) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the content is written before the
  // mode changes. The mode is then set outright, whatever the umask was.
  std::ofstream(path, std::ios::binary) << content;
  std::filesystem::permissions(path, perms);
}

// An installed layout with version 1.0.1 running: its program, and `current` naming it.
struct InstalledFixture {
  // Declared before `layout`, which is built from its path, and destroyed after it.
  TempDir dir;
  InstalledLayout layout{dir.path() / "quillmar"};

  InstalledFixture() {
    // Also creates the layout's root and the version folder, which must exist before `current` can
    // be made.
    write_file(layout.version("1.0.1") / "quillmar", "program 1.0.1", std::filesystem::perms(0755));
    // The target is relative and is resolved from the folder holding the link. Tests compare this
    // exact text through current_target().
    std::filesystem::create_directory_symlink("versions/1.0.1", layout.current());
  }
  std::string current_target() const { return std::filesystem::read_symlink(layout.current()); }
  std::string current_program() const { return read_file(layout.program_through_current()); }
  // The names in versions/, hidden ones (staging) included.
  std::vector<std::string> versions() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(layout.versions())) {
      names.push_back(entry.path().filename());
    }
    // Directory order is unspecified, so the names are sorted to compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Answers each address with its scripted response (404 when none) and keeps every request.
class ScriptedHttp final : public desktop::HttpClient {
 public:
  void answer(const std::string& url, long status, std::string body) {
    std::lock_guard lock(http_mutex_);
    // A later answer for the same address replaces the earlier one, which lets a test change the
    // server between check and install.
    answers_[url] = desktop::HttpResponse{status, {}, std::move(body)};
  }
  Result<desktop::HttpResponse> send(const desktop::HttpRequest& request) override {
    std::lock_guard lock(http_mutex_);
    // Recorded before the lookup, so a request to an address without an answer is counted too.
    sent_.push_back(request);
    if (auto it = answers_.find(request.url); it != answers_.end()) return it->second;
    return desktop::HttpResponse{404, {}, ""};
  }
  std::vector<desktop::HttpRequest> sent() {
    std::lock_guard lock(http_mutex_);
    // Returns a copy made under the lock, so the caller's list doesn't change with later requests.
    return sent_;
  }

 private:
  std::mutex http_mutex_;  // guards answers_ and sent_
  std::map<std::string, desktop::HttpResponse> answers_;
  std::vector<desktop::HttpRequest> sent_;
};

}  // namespace quillmar::update::fixtures
