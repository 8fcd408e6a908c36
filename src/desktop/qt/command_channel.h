// The page's command channel, registered on the page's QWebChannel as "core".
//
// JS -> native: invoke(id, name, argsJson), invokeRaw(id, name, bodyBase64, headersJson),
// shell(id, command, argsJson) and ready(). Native -> JS: reply(id, kind, data) with kind
// "json" (data: JSON text), "bytes" (data: standard base64) or "error" (data: the text), and
// event(name, payloadJson) for the events the page listens to, once it has said ready.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <set>
#include <string>

#include "desktop/command.h"

class QWebEnginePage;

namespace quillmar::desktop::qt {

class QtDesktop;

class CommandChannel final : public QObject {
  Q_OBJECT

 public:
  CommandChannel(QtDesktop& desktop, QWebEnginePage& page, QObject* parent);

  // Main thread: sends an event when the page has said ready and listens to it; else drops it.
  void deliver_event(const std::string& name, const std::string& payload_json);
  // Main thread: answers request `id` of document `generation` (stale documents get nothing).
  void send_reply(std::uint64_t generation, const QString& id, const Reply& reply);

  using QObject::event;

 public Q_SLOTS:
  void invoke(const QString& id, const QString& name, const QString& argsJson);
  void invokeRaw(const QString& id, const QString& name, const QString& bodyBase64,
                 const QString& headersJson);
  void shell(const QString& id, const QString& command, const QString& argsJson);
  // The page's channel is connected: events may flow. A new document says it again, which
  // forgets the old document's listeners and replies.
  void ready();

 Q_SIGNALS:
  void reply(const QString& id, const QString& kind, const QString& data);
  void event(const QString& name, const QString& payloadJson);

 private:
  bool from_own_page() const;
  void dispatch(const QString& id, const QString& name, CommandBody body, Headers headers);
  Reply run_shell_command(const std::string& command, const nlohmann::json& args);

  QtDesktop& desktop_;
  QPointer<QWebEnginePage> page_;
  std::uint64_t generation_ = 0;
  bool ready_ = false;
  std::set<std::string> listened_;
};

}  // namespace quillmar::desktop::qt
