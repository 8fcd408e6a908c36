// One command request from the interface and its one-shot answer.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

namespace quillmar::desktop {

class App;

// What a command answers: compact JSON text, raw bytes, or an error text.
struct Reply {
  enum class Kind { Json, Bytes, Error };
  Kind kind = Kind::Json;
  std::string data;

  static Reply json(std::string text) { return {Kind::Json, std::move(text)}; }
  static Reply json_value(const nlohmann::json& value) { return {Kind::Json, value.dump()}; }
  static Reply null() { return {Kind::Json, "null"}; }
  static Reply bytes(std::string raw) { return {Kind::Bytes, std::move(raw)}; }
  static Reply error(std::string text) { return {Kind::Error, std::move(text)}; }
};

// The shell's side of the answer. The request makes sure it is called at most once.
class Responder {
 public:
  virtual ~Responder() = default;
  virtual void answer(Reply reply) = 0;
};

using Headers = std::map<std::string, std::string>;

// The answer to a name that is no command (nor, for the page, a service of the shell).
inline std::string command_not_found_text(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

// Arguments are a JSON object, or a raw byte body for the commands that take bytes.
using CommandBody = std::variant<nlohmann::json, std::string>;

class CommandRequest {
 public:
  CommandRequest(App& app, std::string window_label, std::string name, CommandBody body,
                 Headers headers, std::shared_ptr<Responder> responder)
      : app_(&app),
        window_label_(std::move(window_label)),
        name_(std::move(name)),
        body_(std::move(body)),
        headers_(std::move(headers)),
        responder_(std::move(responder)),
        answered_(std::make_shared<std::atomic<bool>>(false)) {}

  App& app() const { return *app_; }
  const std::string& window_label() const { return window_label_; }
  const std::string& name() const { return name_; }

  // The JSON arguments; an empty object when the request carries a raw body.
  const nlohmann::json& args() const {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto* json = std::get_if<nlohmann::json>(&body_);
    return json && json->is_object() ? *json : empty;
  }
  bool has_raw_body() const { return std::holds_alternative<std::string>(body_); }
  // The raw body; empty when the request carries JSON arguments.
  const std::string& raw_body() const {
    static const std::string empty;
    const auto* raw = std::get_if<std::string>(&body_);
    return raw ? *raw : empty;
  }
  std::optional<std::string> header(const std::string& name) const {
    auto it = headers_.find(name);
    if (it == headers_.end()) return std::nullopt;
    return it->second;
  }

  // Answers the request; only the first answer counts.
  void answer(Reply reply) const {
    if (answered_->exchange(true)) return;
    responder_->answer(std::move(reply));
  }
  bool answered() const { return answered_->load(); }

 private:
  App* app_;
  std::string window_label_;
  std::string name_;
  CommandBody body_;
  Headers headers_;
  std::shared_ptr<Responder> responder_;
  std::shared_ptr<std::atomic<bool>> answered_;
};

}  // namespace quillmar::desktop
