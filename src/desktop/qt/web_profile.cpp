#include "desktop/qt/web_profile.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "desktop/qt/app_scheme.h"

namespace quillmar::desktop::qt {

QWebEngineProfile* make_popover_profile(const AppContext& context, bool bench_floor,
                                        QObject* parent) {
  QWebEngineProfile* profile = nullptr;
  if (context.data_dir) {
    // The web engine makes this directory (and the missing ones above it) as the profile opens.
    profile = new QWebEngineProfile(QStringLiteral("popover"), parent);
    QString storage = QString::fromStdString((*context.data_dir / "webview").string());
    profile->setPersistentStoragePath(storage);
    profile->setCachePath(storage + QStringLiteral("/cache"));
  } else {
    // Off the record: nothing written anywhere, and the page's storage lasts for this run.
    profile = new QWebEngineProfile(parent);
  }
  // Every page resource comes from the program itself: a disk cache only costs start-up time.
  profile->setHttpCacheType(QWebEngineProfile::NoCache);
  profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  profile->setSpellCheckEnabled(false);
  profile->installUrlSchemeHandler(
      app_scheme, new AppSchemeHandler(context.asset_lookup, context.asset_response,
                                       context.content_security_policy, bench_floor, profile));

  QWebEngineSettings* settings = profile->settings();
  settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
  settings->setAttribute(QWebEngineSettings::WebGLEnabled, true);
  // The page's 2D canvases are small and drawn once (the dice's face labels, a tray picture being
  // fitted). Kept on the GPU, each is read back and packed away every time the popover hides,
  // and restored when it shows: after one 3D throw that cost 0.4 s of work per hiding, and
  // held up each showing by about 13 ms.
  settings->setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
  settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  settings->setAttribute(QWebEngineSettings::TouchIconsEnabled, false);
  settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
  settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
  settings->setAttribute(QWebEngineSettings::ScrollAnimatorEnabled, false);
  settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
  return profile;
}

}  // namespace quillmar::desktop::qt
