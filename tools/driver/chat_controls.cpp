/*
 * Turns the "keychain" and "chatReply" controls into settings of the fake desktop. The result has
 * three meanings: no value for a foreign key, an empty string for success, else an error line to
 * print.
 */
#include "chat_controls.h"

namespace quillmar::driver {

namespace {

std::string driver_error(const std::string& text) {
  return nlohmann::json{{"driverError", text}}.dump();
}

std::string queue_chat_reply(testing::FakeDesktop& desktop, const nlohmann::json& value) {
  const std::string usage =
      R"(chatReply needs "timeout" or {"status":100..599} with an optional "retryAfter" text)";
  if (value == "timeout") {
    // The queue takes an error as well as a response, so a timeout waits its turn among the
    // answers like any status.
    desktop.fake_http().push(error("the request timed out"));
    return "";
  }
  if (!value.is_object() || !value.contains("status") || !value["status"].is_number_integer()) {
    return driver_error(usage);
  }
  auto status = value["status"].get<std::int64_t>();
  if (status < 100 || status > 599) return driver_error(usage);
  desktop::HttpResponse response;
  response.status = static_cast<long>(status);
  // The response is pushed only after every key has passed, so a misspelt key or a numeric
  // "retryAfter" queues nothing.
  for (const auto& [name, field] : value.items()) {
    if (name == "status") continue;
    if (name != "retryAfter" || !field.is_string()) return driver_error(usage);
    response.headers.emplace_back("retry-after", field.get<std::string>());
  }
  desktop.fake_http().push(std::move(response));
  return "";
}

}  // namespace

std::optional<std::string> apply_chat_control(testing::FakeDesktop& desktop, const std::string& key,
                                              const nlohmann::json& value) {
  if (key == "keychain") {
    if (value == "fails" || value == "works") {
      desktop.fake_keychain().fail = value == "fails";
      return "";
    }
    return driver_error(R"(keychain is "fails" or "works")");
  }
  if (key == "chatReply") return queue_chat_reply(desktop, value);
  return std::nullopt;
}

}  // namespace quillmar::driver
