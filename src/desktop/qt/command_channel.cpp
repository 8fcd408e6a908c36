#include "desktop/qt/command_channel.h"

#include <QByteArray>
#include <QUrl>
#include <QWebEnginePage>

#include <algorithm>
#include <memory>
#include <utility>

#include "desktop/qt/app_scheme.h"
#include "desktop/qt/qt_desktop.h"
#include "json/strict_json.h"

namespace quillmar::desktop::qt {

namespace {

constexpr const char* foreign_page_text = "commands are accepted only from the application's page";

// Answers go back through the channel on the main thread, whichever thread answers.
class ChannelResponder final : public Responder {
 public:
  ChannelResponder(CommandChannel& channel, MainThread& main, std::uint64_t generation, QString id)
      : channel_(&channel), main_(main), generation_(generation), id_(std::move(id)) {}

  void answer(Reply reply) override {
    auto send = [channel = channel_, generation = generation_, id = id_,
                 reply = std::move(reply)] {
      if (channel) channel->send_reply(generation, id, reply);
    };
    if (main_.is_current()) {
      send();
    } else {
      (void)main_.post(std::move(send));
    }
  }

 private:
  QPointer<CommandChannel> channel_;
  MainThread& main_;
  std::uint64_t generation_;
  QString id_;
};

nlohmann::json parse_object(const QString& text) {
  auto parsed = nlohmann::json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) return nlohmann::json::object();
  return parsed;
}

Result<std::string> text_arg(const nlohmann::json& args, const std::string& command,
                             const std::string& key) {
  std::string head = "invalid args `" + key + "` for command `" + command + "`: ";
  auto it = args.find(key);
  if (it == args.end()) return error(head + "command " + command + " missing required key " + key);
  if (!it->is_string()) {
    return error(head + "invalid type: " + json::describe_type(*it) + ", expected a string");
  }
  return it->get<std::string>();
}

}  // namespace

CommandChannel::CommandChannel(QtDesktop& desktop, QWebEnginePage& page, QObject* parent)
    : QObject(parent), desktop_(desktop), page_(&page) {}

bool CommandChannel::from_own_page() const { return page_ && is_app_page(page_->url()); }

void CommandChannel::invoke(const QString& id, const QString& name, const QString& argsJson) {
  dispatch(id, name, CommandBody(parse_object(argsJson)), {});
}

void CommandChannel::invokeRaw(const QString& id, const QString& name, const QString& bodyBase64,
                               const QString& headersJson) {
  auto decoded = QByteArray::fromBase64Encoding(bodyBase64.toLatin1(),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) {
    send_reply(generation_, id, Reply::error("the request body is not base64"));
    return;
  }
  Headers headers;
  const nlohmann::json header_object = parse_object(headersJson);
  for (const auto& [key, value] : header_object.items()) {
    if (value.is_string()) headers[key] = value.get<std::string>();
  }
  dispatch(id, name, CommandBody(decoded.decoded.toStdString()), std::move(headers));
}

void CommandChannel::dispatch(const QString& id, const QString& name, CommandBody body,
                              Headers headers) {
  if (!from_own_page()) {
    send_reply(generation_, id, Reply::error(foreign_page_text));
    return;
  }
  std::string command = name.toStdString();
  auto responder = std::make_shared<ChannelResponder>(*this, desktop_.main_thread(), generation_, id);
  CommandRequest request(desktop_.app(), desktop_.context().window.label, command,
                         std::move(body), std::move(headers), responder);
  if (!desktop_.dispatch_command(request)) {
    request.answer(Reply::error("Command " + command + " not found"));
  }
}

void CommandChannel::shell(const QString& id, const QString& command, const QString& argsJson) {
  if (!from_own_page()) {
    send_reply(generation_, id, Reply::error(foreign_page_text));
    return;
  }
  send_reply(generation_, id, run_shell_command(command.toStdString(), parse_object(argsJson)));
}

Reply CommandChannel::run_shell_command(const std::string& command, const nlohmann::json& args) {
  const auto& allowed = desktop_.context().allowed_shell_commands;
  if (std::find(allowed.begin(), allowed.end(), command) == allowed.end()) {
    return Reply::error("Command " + command + " not allowed");
  }
  if (command == "plugin:app|version") {
    return Reply::json_value(desktop_.context().version);
  }
  if (command == "plugin:event|listen" || command == "plugin:event|unlisten") {
    auto event = text_arg(args, command, "event");
    if (!event) return Reply::error(event.error());
    if (command == "plugin:event|listen") {
      listened_.insert(*event);
    } else {
      listened_.erase(*event);
    }
    return Reply::null();
  }
  if (command == "plugin:clipboard-manager|write_text" && desktop_.has_clipboard()) {
    auto text = text_arg(args, command, "text");
    if (!text) return Reply::error(text.error());
    if (auto written = desktop_.clipboard().write_text(*text); !written) {
      return Reply::error(written.error());
    }
    return Reply::null();
  }
  if (command == "plugin:opener|open_url" && desktop_.has_opener()) {
    auto url = text_arg(args, command, "url");
    if (!url) return Reply::error(url.error());
    if (!desktop_.opener_allows(*url)) return Reply::error("url not allowed");
    if (auto opened = desktop_.opener().open_url(*url); !opened) return Reply::error(opened.error());
    return Reply::null();
  }
  return Reply::error("Command " + command + " not found");
}

void CommandChannel::ready() {
  if (!from_own_page()) return;
  ++generation_;
  listened_.clear();
  ready_ = true;
}

void CommandChannel::deliver_event(const std::string& name, const std::string& payload_json) {
  if (!ready_ || listened_.count(name) == 0) return;
  Q_EMIT event(QString::fromStdString(name), QString::fromStdString(payload_json));
}

void CommandChannel::send_reply(std::uint64_t generation, const QString& id, const Reply& reply) {
  if (generation != generation_) return;
  switch (reply.kind) {
    case Reply::Kind::Json:
      Q_EMIT this->reply(id, QStringLiteral("json"), QString::fromStdString(reply.data));
      break;
    case Reply::Kind::Bytes: {
      QByteArray raw(reply.data.data(), static_cast<qsizetype>(reply.data.size()));
      Q_EMIT this->reply(id, QStringLiteral("bytes"), QString::fromLatin1(raw.toBase64()));
      break;
    }
    case Reply::Kind::Error:
      Q_EMIT this->reply(id, QStringLiteral("error"), QString::fromStdString(reply.data));
      break;
  }
}

}  // namespace quillmar::desktop::qt
