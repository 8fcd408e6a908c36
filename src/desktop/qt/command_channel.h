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
#include <string>

#include "desktop/command.h"
#include "desktop/listened_events.h"
#include "desktop/page_service.h"
#include "desktop/qt/main_thread.h"
#include "desktop/shell.h"

class QWebEnginePage;

namespace quillmar::desktop::qt {

// Where the channel hands what the page asks for; fixed before the page loads.
struct ChannelTargets {
  App* app = nullptr;
  MainThread* main = nullptr;
  std::string window_label;
  CommandHandler commands;
  PageServiceHandler page_services;
  ShellServices services;
};

class CommandChannel final : public QObject {
  Q_OBJECT

 public:
  CommandChannel(ChannelTargets targets, QWebEnginePage& page, QObject* parent);

  // Main thread: sends an event when the page has said ready and listens to it; else drops it.
  void deliver_event(const std::string& name, const std::string& payload_json);
  // Main thread: answers request `id` of document `generation` (stale documents get nothing).
  void send_reply(std::uint64_t generation, const QString& id, const Reply& reply);
  // Main thread: a link the page meant for a new window goes to the browser, if the opener
  // takes it.
  void open_link(const std::string& url);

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
  Reply call_page_service(std::string name, nlohmann::json args);

  ChannelTargets targets_;
  QPointer<QWebEnginePage> page_;
  std::uint64_t generation_ = 0;
  bool ready_ = false;
  ListenedEvents listened_;  // of the current document
};

}  // namespace quillmar::desktop::qt
