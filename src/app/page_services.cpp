/*
 * Answers the page's service calls by looking the request's name up in a constant table and
 * running the wrapper stored with it. Wrappers that take an argument read it before they touch the
 * service, and a failed read becomes the error reply. The clipboard and the opener also depend on
 * the shell having them, and an address must pass opener_allows before it is opened.
 */
#include "app/page_services.h"

#include <array>
#include <string>

#include "app/command_args.h"
#include "desktop/app.h"

namespace quillmar::app {

namespace {

using desktop::PageServiceRequest;
using desktop::Reply;
namespace names = desktop::page_service;

// Listening and unlistening share this path and differ only in the flag. When "event" cannot be
// read, r.listened stays as it was.
Reply set_listening(const PageServiceRequest& r, bool listening) {
  auto event = arg<std::string>(r.args, r.name, "event");
  if (!event) return Reply::error(event.error());
  if (listening) {
    r.listened.listen(*event);
  } else {
    r.listened.unlisten(*event);
  }
  return Reply::null();
}

// The lambdas capture nothing, so they convert to the plain function pointers of PageServiceEntry
// and the table can be a compile-time constant.
constexpr std::array services{
    PageServiceEntry{
        names::app_version,
        [](const PageServiceRequest& r) { return Reply::json_value(r.app.context().version); }},
    PageServiceEntry{names::clipboard_write_text,
                     [](const PageServiceRequest& r) {
                       // Tested before the arguments, so a shell without a clipboard gives the
                       // not-found text whatever the page sent.
                       if (!r.services.clipboard) {
                         return Reply::error(desktop::command_not_found_text(r.name));
                       }
                       auto text = arg<std::string>(r.args, r.name, "text");
                       if (!text) return Reply::error(text.error());
                       if (auto written = r.app.clipboard().write_text(*text); !written) {
                         return Reply::error(written.error());
                       }
                       return Reply::null();
                     }},
    PageServiceEntry{names::event_listen,
                     [](const PageServiceRequest& r) { return set_listening(r, true); }},
    PageServiceEntry{names::event_unlisten,
                     [](const PageServiceRequest& r) { return set_listening(r, false); }},
    PageServiceEntry{names::opener_open_url,
                     [](const PageServiceRequest& r) {
                       if (!r.services.opener) {
                         return Reply::error(desktop::command_not_found_text(r.name));
                       }
                       auto url = arg<std::string>(r.args, r.name, "url");
                       if (!url) return Reply::error(url.error());
                       if (!opener_allows(r.app.context(), *url)) {
                         return Reply::error("url not allowed");
                       }
                       if (auto opened = r.app.opener().open_url(*url); !opened) {
                         return Reply::error(opened.error());
                       }
                       return Reply::null();
                     }},
};

}  // namespace

std::span<const PageServiceEntry> page_service_table() { return services; }

Reply answer_page_service(const PageServiceRequest& request) {
  for (const auto& entry : services) {
    if (entry.name == request.name) return entry.wrapper(request);
  }
  return Reply::error("Command " + request.name + " not allowed");
}

bool opener_allows(const desktop::AppContext& context, std::string_view url) {
  // The bytes are taken as unsigned because a signed char would make 0x80 and above negative, and
  // the test below would then refuse them as if they were control characters.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  for (const auto& prefix : context.opener_allowed_prefixes) {
    // An empty prefix would match every address, so it is skipped; without a usable prefix nothing
    // is allowed. The comparison is by bytes, case included, and an address shorter than the
    // prefix fails because substr stops at its end.
    if (!prefix.empty() && url.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

}  // namespace quillmar::app
