#include "app/run.h"

#include "links/request/link_from_arguments.h"
#include "links/request/link_handling.h"
#include "links/request/parse_link.h"
#include "share/share_worker.h"
#include "share/sharing.h"
#include "shell/popover/show_popover.h"

namespace quillmar::app {

void handle_run_event(desktop::App& app, const desktop::RunEvent& event) {
  switch (event.kind) {
    case desktop::RunEvent::Kind::OpenedUrls:
      for (const auto& url : event.urls) {
        links::handle_link_request(app, links::request_or_rejected(links::parse_link(url)),
                                   url.size());
      }
      break;
    case desktop::RunEvent::Kind::Exit:
      // Every queued post is answered "off"; one on its way completes. Before the start-up
      // hook registered sharing there is nothing to stop.
      if (auto* sharing = app.try_state<share::Sharing>())
        share::stop_share_worker(*sharing->shared);
      break;
    default: break;
  }
}

void handle_second_instance(desktop::App& app, std::vector<std::string> args, std::string /*cwd*/) {
  std::vector<std::string> words;
  if (!args.empty()) words = links::repaired_arguments({args.begin() + 1, args.end()});
  auto request = links::link_from_arguments(words);
  // Without a link the later launch only brings the popover up.
  if (!request) {
    (void)shell::popover::show_popover(app);
    return;
  }
  links::handle_link_request(app, std::move(*request), links::arguments_byte_length(words));
}

}  // namespace quillmar::app
