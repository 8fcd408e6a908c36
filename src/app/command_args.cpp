/*
 * Builds the error texts for failed argument reads; arg nests them, giving for instance: invalid
 * args `on` for command `set_sharing`: command set_sharing missing required key on.
 */
#include "app/command_args.h"

namespace quillmar::app {

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reader_text) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reader_text);
  return text;
}

std::string missing_key_text(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command).append(" missing required key ").append(key);
  return text;
}

}  // namespace quillmar::app
