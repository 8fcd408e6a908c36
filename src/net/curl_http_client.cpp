/*
 * Sends one HTTPS request through libcurl and returns the complete answer from memory. The
 * constructor prepares curl, the optional test route and the extra authority; a failure there is
 * kept in setup_error_ and returned by each later send. send validates the request, resolves the
 * host under its own time limit, hands curl the addresses and runs a new handle with the time that
 * is left. Two callbacks fill a Collected, which is moved into the response once the transfer has
 * succeeded.
 */
#include "net/curl_http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "build_settings.h"

namespace quillmar::net {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Shared by curl's own timeout and by a lookup that used up the time, so both read the same to the
// caller.
constexpr const char* time_limit_text = "the request took longer than its time limit";

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// Adds a copy of the line and keeps ownership of the list. On failure curl leaves the old list
// intact, so it is still owned and freed later. On success release must come before reset: the
// returned head is usually the same pointer, and reset alone would free the list just grown.
bool append(List& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown == nullptr) return false;
  (void)list.release();
  list.reset(grown);
  return true;
}

// Initialised once for the process and never cleaned up: other threads may still be sending.
bool curl_ready() {
  // A function-local static is initialised once even when several threads arrive together. A
  // failure is remembered too and not tried again.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// Folds A to Z only, whatever the locale; other bytes pass unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower_cased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

// RFC 9110 token characters: no separators, no white space, no controls.
bool is_header_name(std::string_view name) {
  if (name.empty()) return false;
  constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
  for (char c : name) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && extra.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Nothing that would end the header line early.
bool is_header_value(std::string_view value) {
  // The explicit length 3 keeps the null character in the searched set; a view made from the
  // literal alone would end before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // The end also loses CR and LF, because curl passes header lines with their line ending.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// Filled by the two callbacks while curl_easy_perform runs; both get its address as their user
// pointer.
struct Collected {
  desktop::HttpHeaders headers;
  std::string body;
};

// curl may deliver the body in several pieces, so each is appended. Exceptions stop here because
// they must not pass through curl's C code.
size_t on_body(char* data, size_t size, size_t count, void* user) {
  try {
    static_cast<Collected*>(user)->body.append(data, size * count);
  } catch (...) {
    return 0;  // curl ends the transfer with a write error
  }
  return size * count;
}

// Called once per header line. Each status line starts a new answer: the headers of an interim
// answer (1xx) are not the final answer's.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* collected = static_cast<Collected*>(user);
  std::string_view line(data, size * count);
  try {
    if (line.starts_with("HTTP/")) {
      collected->headers.clear();
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      // An obsolete folded line continues the previous header's value.
      std::string_view more = trimmed(line);
      // A continuation with no header before it, or with nothing but white space, is dropped.
      if (!collected->headers.empty() && !more.empty()) {
        collected->headers.back().second.append(" ").append(more);
      }
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      // Only the first colon splits, so "Date: 10:30" gives "date" and "10:30". Repeated headers
      // stay separate entries in order of arrival. The blank line that ends the headers has no
      // colon and adds nothing.
      collected->headers.emplace_back(lower_cased(line.substr(0, colon)),
                                      std::string(trimmed(line.substr(colon + 1))));
    }
  } catch (...) {
    return 0;
  }
  return size * count;
}

// Copies a string that curl allocated, then frees it. Null gives an empty text.
std::string taken(char* text) {
  std::string out = text != nullptr ? text : "";
  curl_free(text);
  return out;
}

struct Target {
  Url url;
  std::string host;  // IDN hosts in their ASCII form, as curl looks them up
  std::string port;
};

// Uses curl's own URL parser and keeps the parsed handle for the transfer, so the address checked
// here is the one curl connects to.
Result<Target> parse_target(const std::string& text) {
  Target target{Url(curl_url()), {}, {}};
  if (!target.url) return error("the HTTPS client could not be set up");
  // Other schemes are parsed too, so that they are refused by name below.
  if (curl_url_set(target.url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
      CURLUE_OK) {
    return error("the address is not a valid URL");
  }
  char* part = nullptr;
  (void)curl_url_get(target.url.get(), CURLUPART_SCHEME, &part, 0);
  if (taken(part) != "https") return error("only HTTPS addresses are allowed");
  part = nullptr;
  if (curl_url_get(target.url.get(), CURLUPART_HOST, &part, CURLU_PUNYCODE) != CURLUE_OK) {
    curl_free(part);
    return error("the address is not a valid URL");
  }
  target.host = taken(part);
  part = nullptr;
  // Without a port in the address this flag yields 443, so the route comparison and the resolve
  // entry have a port to work with.
  if (curl_url_get(target.url.get(), CURLUPART_PORT, &part, CURLU_DEFAULT_PORT) != CURLUE_OK) {
    curl_free(part);
    return error("the address is not a valid URL");
  }
  target.port = taken(part);
  if (target.host.empty()) return error("the address is not a valid URL");
  return target;
}

// These hosts need no lookup. An IPv6 host keeps its brackets after parsing, so its first
// character is enough; anything else must parse as a dotted IPv4 address.
bool is_address_literal(const std::string& host) {
  in_addr v4{};
  return host.starts_with("[") || inet_pton(AF_INET, host.c_str(), &v4) == 1;
}

// curl's CURLOPT_RESOLVE form: "host:port:address,address", IPv6 addresses in brackets.
std::string resolve_entry(const Target& target, const std::vector<std::string>& addresses) {
  std::string entry = target.host + ":" + target.port + ":";
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    if (i > 0) entry += ',';
    // A colon tells IPv6 from IPv4, whose dotted form has none.
    bool v6 = addresses[i].find(':') != std::string::npos;
    entry += v6 ? "[" + addresses[i] + "]" : addresses[i];
  }
  return entry;
}

// Joins a fixed summary for the known causes with a detail. An empty error buffer means curl wrote
// none, and its general text for the code is used instead.
std::string failure_text(CURLcode code, const char* detail) {
  std::string summary;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: summary = time_limit_text; break;
    case CURLE_PEER_FAILED_VERIFICATION:
      summary = "the server's certificate was not accepted";
      break;
    case CURLE_SSL_CONNECT_ERROR: summary = "the secure connection could not be made"; break;
    case CURLE_COULDNT_CONNECT: summary = "the server could not be reached"; break;
    case CURLE_COULDNT_RESOLVE_HOST: summary = "the host name could not be resolved"; break;
    case CURLE_UNSUPPORTED_PROTOCOL: summary = "only HTTPS addresses are allowed"; break;
    default: summary = "the HTTPS request failed"; break;
  }
  // curl's own detail names at most the host, never the path (a webhook's secret part).
  std::string more = detail != nullptr && *detail != '\0' ? detail : curl_easy_strerror(code);
  return summary + ": " + more;
}

Result<std::string> read_file(const char* path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
  if (!file) return error(std::strerror(errno));
  std::string content;
  char buffer[8192];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    content.append(buffer, count);
  }
  // fread returns 0 at the end of the file and on an error alike. Without this test a partly read
  // bundle would pass as complete.
  if (std::ferror(file.get())) return error("read error");
  return content;
}

// The bundle curl trusts by default, which a test authority joins rather than replaces.
Result<std::string> system_ca_bundle() {
  // The handle serves only to ask for the default path. That string belongs to curl and is not
  // freed here; a null path means curl has no default bundle file.
  Easy probe(curl_easy_init());
  char* path = nullptr;
  if (!probe || curl_easy_getinfo(probe.get(), CURLINFO_CAINFO, &path) != CURLE_OK ||
      path == nullptr) {
    return error("the system's certificate authorities could not be found");
  }
  auto bundle = read_file(path);
  if (!bundle) {
    return error("the system's certificate authorities could not be read: " + bundle.error());
  }
  return bundle;
}

}  // namespace

// Each failing step returns early, so the first reason is the one kept. Without an extra authority
// ca_bundle_ stays empty, and send leaves curl's default trust in place.
CurlHttpClient::CurlHttpClient(Result<TestRouting> routing, NameResolver resolver)
    : resolver_(std::move(resolver)) {
  if (!curl_ready()) {
    setup_error_ = "the HTTPS client could not be started";
    return;
  }
  if (!routing) {
    setup_error_ = routing.error();
    return;
  }
  connect_to_ = routing->connect_to;
  if (!routing->extra_ca_pem.empty()) {
    auto system = system_ca_bundle();
    if (!system) {
      setup_error_ = system.error();
      return;
    }
    ca_bundle_ = std::move(*system);
    // PEM markers need lines of their own; without this newline the last END line and the first
    // BEGIN line would run together.
    if (!ca_bundle_.empty() && ca_bundle_.back() != '\n') ca_bundle_ += '\n';
    ca_bundle_ += routing->extra_ca_pem;
  }
}

Result<desktop::HttpResponse> CurlHttpClient::send(const desktop::HttpRequest& request) {
  if (!setup_error_.empty()) return error(setup_error_);
  // Taken before the lookup, so total_timeout covers resolving and transfer together.
  const auto started = SteadyClock::now();

  bool post = request.method == "POST";
  if (!post && request.method != "GET") return error("the HTTP method must be GET or POST");
  if (!post && !request.body.empty()) return error("a GET request carries no body");
  // curl reads a total limit of 0 as no limit and a connect limit of 0 as its default, so zero
  // must not get through.
  if (request.resolve_timeout <= milliseconds::zero() ||
      request.connect_timeout <= milliseconds::zero() ||
      request.total_timeout <= milliseconds::zero()) {
    return error("every time limit of a request must be positive");
  }
  bool has_user_agent = false;
  List headers;
  for (const auto& [name, value] : request.headers) {
    if (!is_header_name(name) || !is_header_value(value)) {
      return error("a request header has an invalid name or value");
    }
    has_user_agent = has_user_agent || same_letters(name, "User-Agent");
    // "Name;" is curl's way to send a header with an empty value.
    std::string line = name;
    // A name followed by a bare colon would tell curl to leave that header out, so an empty
    // "X-Note" is written as "X-Note;".
    line += value.empty() ? ";" : ": ";
    line += value;
    if (!append(headers, line)) {
      return error("the HTTPS client could not be set up");
    }
  }

  auto target = parse_target(request.url);
  if (!target) return error(target.error());

  const auto deadline = started + request.total_timeout;
  List resolved;
  // The test route applies to this exact host and port. Its name is not looked up, since
  // CURLOPT_CONNECT_TO redirects the connection below.
  bool mapped = connect_to_ && same_letters(target->host, connect_to_->host) &&
                target->port == connect_to_->port;
  if (!mapped && !is_address_literal(target->host)) {
    // Records which limit the lookup runs under. With 5 s in total and 10 s for resolving, the
    // minimum is 5 s, and running out is reported as the whole request's timeout.
    bool total_binds = request.total_timeout <= request.resolve_timeout;
    auto addresses = resolve_within(resolver_, target->host, target->port,
                                    std::min(request.resolve_timeout, request.total_timeout));
    if (!addresses) {
      const ResolveFailure& failure = addresses.error();
      if (failure.timed_out) {
        return error(total_binds ? std::string(time_limit_text)
                                 : "the host name was not resolved within its time limit");
      }
      return error("the host name could not be resolved: " + failure.text);
    }
    // With this entry curl skips its own lookup, while the certificate is still checked against
    // the host name.
    if (!append(resolved, resolve_entry(*target, *addresses))) {
      return error("the HTTPS client could not be set up");
    }
  }
  // Rounded up, so 0.4 ms left becomes 1 ms. Truncated, it would be 0 and look like no time at
  // all.
  auto left = std::chrono::ceil<milliseconds>(deadline - SteadyClock::now());
  if (left <= milliseconds::zero()) return error(time_limit_text);

  List connect_to;
  if (connect_to_ && !append(connect_to, connect_to_->text())) {
    return error("the HTTPS client could not be set up");
  }

  // Everything the handle points at outlives it.
  Collected collected;
  char detail[CURL_ERROR_SIZE] = {};
  const std::string user_agent(build::product_name);
  // NOCOPY makes curl read the member's bytes in place, so ca_bundle_ must stay unchanged during
  // the transfer.
  curl_blob bundle{ca_bundle_.data(), ca_bundle_.size(), CURL_BLOB_NOCOPY};
  Easy easy(curl_easy_init());
  if (!easy) return error("the HTTPS client could not be set up");
  CURL* h = easy.get();
  CURLcode set = CURLE_OK;
  // Keeps the first error and skips the options after it, so one test at the end covers the list.
  // curl_easy_setopt is variadic and converts nothing, so each value must have the exact type curl
  // expects; hence 0L and the casts to long.
  auto option = [&](CURLoption which, auto value) {
    if (set == CURLE_OK) set = curl_easy_setopt(h, which, value);
  };
  option(CURLOPT_CURLU, target->url.get());
  option(CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are never followed; the list cannot be empty, so it names HTTPS alone.
  option(CURLOPT_REDIR_PROTOCOLS_STR, "https");
  option(CURLOPT_FOLLOWLOCATION, 0L);
  option(CURLOPT_MAXREDIRS, 0L);
  option(CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the host name, beyond the chain check of the
  // line above.
  option(CURLOPT_SSL_VERIFYHOST, 2L);
  // This is the lowest version accepted; a newer one may still be negotiated.
  option(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  option(CURLOPT_PROXY, "");  // no proxy from the environment: straight to the host
  // Keeps curl from using signals for its timeouts, which would affect the whole process and its
  // other threads.
  option(CURLOPT_NOSIGNAL, 1L);
  option(CURLOPT_FORBID_REUSE, 1L);
  option(CURLOPT_FRESH_CONNECT, 1L);
  option(CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
  // Cut to the time left: a connect limit of 10 s with 4 s remaining becomes 4 s.
  option(CURLOPT_CONNECTTIMEOUT_MS,
         static_cast<long>(std::min(request.connect_timeout, left).count()));
  if (!has_user_agent) option(CURLOPT_USERAGENT, user_agent.c_str());
  option(CURLOPT_HTTPHEADER, headers.get());
  if (resolved) option(CURLOPT_RESOLVE, resolved.get());
  if (connect_to) option(CURLOPT_CONNECT_TO, connect_to.get());
  // The blob replaces curl's default authorities, which is why the constructor puts the system
  // bundle into it as well.
  if (!ca_bundle_.empty()) option(CURLOPT_CAINFO_BLOB, &bundle);
  option(CURLOPT_ERRORBUFFER, detail);
  option(CURLOPT_WRITEFUNCTION, &on_body);
  option(CURLOPT_WRITEDATA, static_cast<void*>(&collected));
  option(CURLOPT_HEADERFUNCTION, &on_header);
  option(CURLOPT_HEADERDATA, static_cast<void*>(&collected));
  if (post) {
    option(CURLOPT_POST, 1L);
    // An explicit size lets the body hold null bytes. curl does not copy the data set by
    // CURLOPT_POSTFIELDS, so request.body must stay in place until the transfer ends.
    option(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    option(CURLOPT_POSTFIELDS, request.body.data());
  } else {
    option(CURLOPT_HTTPGET, 1L);
  }
  if (set != CURLE_OK) {
    return error(std::string("the HTTPS client could not be set up: ") + curl_easy_strerror(set));
  }

  // Only transport failures end here. An answer such as 404 or 500 is a successful transfer, and
  // the caller must look at the status.
  if (CURLcode done = curl_easy_perform(h); done != CURLE_OK) {
    return error(failure_text(done, detail));
  }
  desktop::HttpResponse response;
  (void)curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  response.headers = std::move(collected.headers);
  response.body = std::move(collected.body);
  return response;
}

}  // namespace quillmar::net
