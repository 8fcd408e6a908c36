// The compiled application context the shell is built with: identity, the window, the page's
// policy and the opener's scope, the embedded web assets, and where the page keeps its storage.
// Which of the shell's own services the page may call the core decides, not the context.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar::desktop {

struct WindowConfig {
  std::string label;
  std::string page;
  std::string title;
  double width = 0;   // logical pixels
  double height = 0;  // logical pixels
  bool transparent = false;
  bool visible = false;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool resizable = true;
  bool focused = true;
  bool shadow = true;
};

// Looks up an embedded asset by its path ("/index.html"); none for an unknown path.
using AssetLookup = std::optional<std::string> (*)(std::string_view path);

// What the page's scheme sends for one asset.
struct AssetResponse {
  std::string mime_type;
  std::string body;
};
// Makes the response for `body` served at `path`: its MIME type by the extension and, for a
// document, the content security policy `policy` first inside its head.
using AssetResponder = AssetResponse (*)(std::string_view path, std::string body, bool document,
                                         std::string_view policy);

struct AppContext {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string description;
  std::string short_name;
  WindowConfig window;
  std::string content_security_policy;
  // Links the page may open in the browser: each an https site address followed by "/".
  std::vector<std::string> opener_allowed_prefixes;
  std::vector<std::string> url_schemes;
  std::string updater_pubkey;
  bool require_signed_version = true;
  AssetLookup asset_lookup = nullptr;
  AssetResponder asset_response = nullptr;
  // The application data directory as the core resolves it, for the page's web storage; none
  // when there is no usable one (the page's storage then lives in memory).
  std::optional<std::filesystem::path> data_dir;
};

}  // namespace quillmar::desktop
