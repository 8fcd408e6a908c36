/*
 * Makes a short-lived certificate authority and a server certificate by running openssl through
 * the shell. The temporary directory comes first, then three commands that build on each other's
 * files. A command that fails prints its output and ends the program, so no test runs with half a
 * set.
 */
#include "test_authority.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quillmar::net::fixtures {

namespace {

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmar-net-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the real path
    // is known only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) fail("no temporary directory");
    path_ = pattern;
  }
  ~TempDir() {
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

  [[noreturn]] static void fail(const std::string& why) {
    std::fprintf(stderr, "could not make the test certificates: %s\n", why.c_str());
    std::exit(1);
  }

 private:
  std::filesystem::path path_;
};

void run(const TempDir& dir, const std::string& command) {
  std::filesystem::path log = dir.path() / "openssl.log";
  std::string line =
      "cd '" + dir.path().string() + "' && " + command + " >'" + log.string() + "' 2>&1";
  if (std::system(line.c_str()) != 0) {
    std::ifstream in(log);
    std::stringstream output;
    output << in.rdbuf();
    TempDir::fail(command + "\n" + output.str());
  }
}

TestAuthority make(const TempDir& dir) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // openssl reads it. example.org is not among the names, which lets a test provoke a name
  // mismatch.
  std::ofstream(dir.path() / "server.ext")
      << "subjectAltName=DNS:localhost,DNS:discord.com,DNS:quillmar.test,IP:127.0.0.1\n"
         "basicConstraints=CA:FALSE\n"
         "keyUsage=critical,digitalSignature\n"
         "extendedKeyUsage=serverAuth\n";
  const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  run(dir, "openssl req -x509 " + key +
               " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Quillmar Test Authority'"
               " -addext basicConstraints=critical,CA:TRUE"
               " -addext keyUsage=critical,keyCertSign,cRLSign");
  run(dir, "openssl req " + key + " -keyout server.key -out server.csr -subj '/CN=localhost'");
  // Needs the authority's key and certificate from the first command and the signing request from
  // the second.
  run(dir,
      "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
      " -extfile server.ext -out server.pem");
  return {dir.path() / "ca.pem", dir.path() / "server.pem", dir.path() / "server.key"};
}

}  // namespace

const TestAuthority& test_authority() {
  // Must precede the authority, whose files live in it. Both are made once, on the first call.
  static const TempDir dir;
  static const TestAuthority authority = make(dir);
  return authority;
}

}  // namespace quillmar::net::fixtures
