// The `app` URL scheme: the page, its assets and the channel script, all at app://main/.
#pragma once

#include <QWebEngineUrlSchemeHandler>

#include <string>

#include "desktop/app_context.h"

namespace quillmar::desktop::qt {

inline constexpr const char* app_scheme = "app";
inline constexpr const char* app_host = "main";

// Must run before the QApplication exists.
void register_app_scheme();

// True for app://main/... addresses: the only documents the popover may show.
bool is_app_page(const class QUrl& url);

class AppSchemeHandler final : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  AppSchemeHandler(AssetLookup lookup, AssetResponder respond, std::string content_security_policy,
                   bool bench_floor, QObject* parent);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  AssetLookup lookup_;
  AssetResponder respond_;
  std::string content_security_policy_;
  bool bench_floor_;
};

}  // namespace quillmar::desktop::qt
