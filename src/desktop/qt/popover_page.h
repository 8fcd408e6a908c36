// The popover's page: it may show only the application's own documents and opens no windows.
// A link meant for a new window (target, or a control- or shift-click) goes to `open_external`.
#pragma once

#include <QWebEnginePage>

#include <functional>

namespace quillmar::desktop::qt {

class PopoverPage final : public QWebEnginePage {
  Q_OBJECT

 public:
  using ExternalOpener = std::function<void(const QUrl&)>;
  PopoverPage(QWebEngineProfile* profile, ExternalOpener open_external, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  ExternalOpener open_external_;
};

}  // namespace quillmar::desktop::qt
