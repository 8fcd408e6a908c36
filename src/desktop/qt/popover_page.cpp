#include "desktop/qt/popover_page.h"

#include <utility>

#include "desktop/qt/app_scheme.h"

namespace quillmar::desktop::qt {

namespace {

// Stands in for the window a link asked for: catches the address it would have loaded, hands
// it on and goes away without loading anything.
class LinkCatcher final : public QWebEnginePage {
 public:
  LinkCatcher(QWebEngineProfile* profile, PopoverPage::ExternalOpener open, QObject* parent)
      : QWebEnginePage(profile, parent), open_(std::move(open)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    if (!caught_) {
      caught_ = true;
      if (open_) open_(url);
      deleteLater();
    }
    return false;
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  PopoverPage::ExternalOpener open_;
  bool caught_ = false;
};

}  // namespace

PopoverPage::PopoverPage(QWebEngineProfile* profile, ExternalOpener open_external, QObject* parent)
    : QWebEnginePage(profile, parent), open_external_(std::move(open_external)) {}

bool PopoverPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
  return is_app_page(url);
}

QWebEnginePage* PopoverPage::createWindow(WebWindowType) {
  return new LinkCatcher(profile(), open_external_, this);
}

}  // namespace quillmar::desktop::qt
