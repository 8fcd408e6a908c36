#include "app/app_context.h"

#include "app/asset_response.h"
#include "app/embedded_assets.h"
#include "build_settings.h"

namespace quillmar::app {

std::string content_security_policy() {
  // The command channel rides on the page's own origin (app://main), so 'self' covers it.
  // No frame-ancestors: it works only as a response header, which this shell's scheme cannot
  // send, and in the <meta> tag that carries the policy the engine ignores it with a warning.
  // The page is the top document of its own window, so nothing frames it.
  return "default-src 'self'; "
         "script-src 'self'; "
         "style-src 'self' 'unsafe-inline'; "
         "img-src 'self' data:; "
         "connect-src ipc: 'self'; "
         "worker-src 'none'; "
         "object-src 'none'; "
         "base-uri 'none'; "
         "form-action 'none'";
}

desktop::AppContext build_app_context() {
  desktop::AppContext context;
  context.product_name = std::string(build::product_name);
  context.version = std::string(build::version);
  context.identifier = std::string(build::identifier);
  context.description = "Quillmar desktop dice roller";
  context.short_name = "quillmar";

  auto& window = context.window;
  window.label = "popover";
  window.page = "index.html";
  window.title = "Quillmar";
  window.width = 414;
  window.height = 480;
  window.transparent = true;
  window.visible = false;
  window.decorations = false;
  window.always_on_top = true;
  window.skip_taskbar = true;
  window.resizable = false;
  window.focused = true;
  window.shadow = true;

  context.content_security_policy = content_security_policy();
  context.opener_allowed_prefixes = {std::string(build::web_site) + "/",
                                     std::string(build::partner_site) + "/"};
  context.url_schemes = {"quillmar"};
  context.updater_pubkey = std::string(build::update_pubkey);
  context.require_signed_version = true;
  context.asset_lookup = &embedded_asset;
  context.asset_response = &asset_response;
  return context;
}

}  // namespace quillmar::app
