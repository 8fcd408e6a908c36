/*
 * Turns the compiled JSON text into an UpdaterConfig, stopping at the first problem. Loading
 * treats such a refusal as fatal, so its callers need no error path.
 */
#include "shell/updates/updater_config.h"

#include "base/fatal.h"
#include "build_settings.h"
#include "json/strict_json.h"

namespace quillmar::shell::updates {

Result<UpdaterConfig> parse_updater_config(std::string_view text) {
  auto parsed = json::parse(text, json::RepeatedKeys::Refuse);
  if (!parsed) return error(parsed.error());
  const auto& object = *parsed;
  if (!object.is_object()) return error("not an object");
  auto text_field = [&](const char* key) -> Result<std::string> {
    auto it = object.find(key);
    if (it == object.end()) return error(std::string("missing key ") + key);
    if (!it->is_string()) return error(std::string("key ") + key + " is not a string");
    return it->get<std::string>();
  };
  // Only presence and type are checked here. An endpoint that is not a URL passes and makes
  // InstallerUpdateSource::check fail later.
  auto endpoint = text_field("endpoint");
  if (!endpoint) return error(endpoint.error());
  auto pubkey = text_field("pubkey");
  if (!pubkey) return error(pubkey.error());
  UpdaterConfig config{*endpoint, *pubkey, std::nullopt};
  // A null override counts as absent and leaves nullopt, while an empty string is kept as a
  // present value. Other unknown keys are ignored.
  if (auto it = object.find("override"); it != object.end() && !it->is_null()) {
    if (!it->is_string()) return error("key override is not a string");
    config.override_text = it->get<std::string>();
  }
  return config;
}

UpdaterConfig load_updater_config() {
  auto config = parse_updater_config(build::updater_config_text);
  if (!config) fatal("the compiled updater configuration is valid");
  return *config;
}

}  // namespace quillmar::shell::updates
