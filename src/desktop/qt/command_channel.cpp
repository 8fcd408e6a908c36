/*
 * Carries the page's requests to the native handlers and the answers back. invoke and invokeRaw
 * turn their text into a command body and meet in dispatch, which gives the handler a responder to
 * answer with; shell gets its answer at once from the page services. Replies end in send_reply,
 * which drops those whose generation is no longer current. ready starts a generation and lets
 * events through.
 */
#include "desktop/qt/command_channel.h"

#include <QByteArray>
#include <QUrl>
#include <QWebEnginePage>

#include <memory>
#include <utility>

#include "desktop/qt/app_scheme.h"

namespace quillmar::desktop::qt {

namespace {

constexpr const char* foreign_page_text = "commands are accepted only from the application's page";

// Answers go back through the channel on the main thread, whichever thread answers.
class ChannelResponder final : public Responder {
 public:
  ChannelResponder(CommandChannel& channel, MainThread& main, std::uint64_t generation, QString id)
      : channel_(&channel), main_(main), generation_(generation), id_(std::move(id)) {}

  void answer(Reply reply) override {
    // The closure copies what it needs instead of capturing the responder, which may be gone when
    // a queued send runs. The QPointer turns null if the channel is destroyed first.
    auto send = [channel = channel_, generation = generation_, id = id_, reply = std::move(reply)] {
      if (channel) channel->send_reply(generation, id, reply);
    };
    // On the main thread the reply goes out before answer returns; from other threads it is
    // queued, and dropped if the loop has stopped.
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

// Broken JSON, arrays and bare values all become an empty object, so callers can look up keys
// without checking the type: both [1] and {"a": give {}.
nlohmann::json parse_object(const QString& text) {
  auto parsed = nlohmann::json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) return nlohmann::json::object();
  return parsed;
}

}  // namespace

CommandChannel::CommandChannel(ChannelTargets targets, QWebEnginePage& page, QObject* parent)
    : QObject(parent), targets_(std::move(targets)), page_(&page) {}

bool CommandChannel::from_own_page() const { return page_ && is_app_page(page_->url()); }

void CommandChannel::invoke(const QString& id, const QString& name, const QString& argsJson) {
  dispatch(id, name, CommandBody(parse_object(argsJson)), {});
}

void CommandChannel::invokeRaw(const QString& id, const QString& name, const QString& bodyBase64,
                               const QString& headersJson) {
  // Aborting on errors matters: the default decoding skips illegal characters and would pass on a
  // damaged body as if it were whole.
  auto decoded = QByteArray::fromBase64Encoding(bodyBase64.toLatin1(),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) {
    send_reply(generation_, id, Reply::error("the request body is not base64"));
    return;
  }
  Headers headers;
  // Kept in a named variable because items() only refers to the object it walks. Values that are
  // not strings are left out: {"a":"x","b":1} yields just a.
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
  // The generation is fixed here, at the time of the request. If a request starts in generation 4
  // and ready runs before the answer, send_reply compares 4 with 5 and sends nothing.
  auto responder = std::make_shared<ChannelResponder>(*this, *targets_.main, generation_, id);
  CommandRequest request(*targets_.app, targets_.window_label, command, std::move(body),
                         std::move(headers), responder);
  // A missing handler and one that returns false end alike: the page gets an error instead of
  // waiting for a reply.
  if (!targets_.commands || !targets_.commands(request)) {
    request.answer(Reply::error(command_not_found_text(command)));
  }
}

void CommandChannel::shell(const QString& id, const QString& command, const QString& argsJson) {
  if (!from_own_page()) {
    send_reply(generation_, id, Reply::error(foreign_page_text));
    return;
  }
  send_reply(generation_, id, call_page_service(command.toStdString(), parse_object(argsJson)));
}

void CommandChannel::open_link(const std::string& url) {
  (void)call_page_service(std::string(page_service::opener_open_url), nlohmann::json{{"url", url}});
}

// The service receives listened_ by reference, so its changes to the set decide what deliver_event
// lets through next.
Reply CommandChannel::call_page_service(std::string name, nlohmann::json args) {
  if (!targets_.page_services) return Reply::error(command_not_found_text(name));
  return targets_.page_services(
      {*targets_.app, std::move(name), std::move(args), listened_, targets_.services});
}

void CommandChannel::ready() {
  if (!from_own_page()) return;
  ++generation_;
  listened_.clear();
  ready_ = true;
}

void CommandChannel::deliver_event(const std::string& name, const std::string& payload_json) {
  if (!ready_ || !listened_.listens(name)) return;
  Q_EMIT event(QString::fromStdString(name), QString::fromStdString(payload_json));
}

void CommandChannel::send_reply(std::uint64_t generation, const QString& id, const Reply& reply) {
  if (generation != generation_) return;
  switch (reply.kind) {
    case Reply::Kind::Json:
      // The parameter hides the signal of the same name, hence this->.
      Q_EMIT this->reply(id, QStringLiteral("json"), QString::fromStdString(reply.data));
      break;
    case Reply::Kind::Bytes: {
      // Built with an explicit size, so zero bytes inside the data survive; base64 then makes it
      // text the channel can carry.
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
