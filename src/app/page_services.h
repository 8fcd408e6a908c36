// The shell's own services that the page may call, the only ones open to it, and the opener's
// scope. The shells carry these requests here; this table is their allow-list.
#pragma once

#include <span>
#include <string_view>

#include "desktop/app_context.h"
#include "desktop/page_service.h"

namespace quillmar::app {

// A wrapper reads the arguments, runs the service and returns what to answer.
using PageServiceWrapper = desktop::Reply (*)(const desktop::PageServiceRequest&);

struct PageServiceEntry {
  std::string_view name;
  PageServiceWrapper wrapper;
};

std::span<const PageServiceEntry> page_service_table();

// A name outside the table is not allowed; a service the shell was built without is not found.
desktop::Reply answer_page_service(const desktop::PageServiceRequest& request);

// Only links under the configured sites, without white space or control characters.
bool opener_allows(const desktop::AppContext& context, std::string_view url);

}  // namespace quillmar::app
