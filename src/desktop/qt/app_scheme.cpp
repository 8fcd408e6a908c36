#include "desktop/qt/app_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <optional>
#include <utility>

#include "desktop/qt/bench_floor.h"

namespace quillmar::desktop::qt {

namespace {

constexpr std::string_view page_path = "/index.html";
constexpr std::string_view channel_script_path = "/qwebchannel.js";

std::optional<QByteArray> channel_script() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

}  // namespace

void register_app_scheme() {
  QWebEngineUrlScheme scheme(app_scheme);
  // Host syntax means an address has a host but no port or user part, so the two parts is_app_page
  // compares are enough to identify the origin.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Secure: the page gets a secure context (crypto, storage). CORS: module scripts load with
  // `crossorigin`. No local-file access: the page never needs file: URLs.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

bool is_app_page(const QUrl& url) {
  return url.scheme() == QLatin1String(app_scheme) && url.host() == QLatin1String(app_host);
}

AppSchemeHandler::AppSchemeHandler(AssetLookup lookup, AssetResponder respond,
                                   std::string content_security_policy, bool bench_floor,
                                   QObject* parent)
    : QWebEngineUrlSchemeHandler(parent),
      lookup_(lookup),
      respond_(respond),
      content_security_policy_(std::move(content_security_policy)),
      bench_floor_(bench_floor) {}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  if (!is_app_page(job->requestUrl())) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  std::string path = job->requestUrl().path(QUrl::FullyDecoded).toStdString();

  std::optional<std::string> body;
  // Tested first, so the channel script comes from Qt's resources in floor mode too, and the asset
  // lookup is not asked for this path.
  if (path == channel_script_path) {
    if (auto script = channel_script()) body = script->toStdString();
  } else if (bench_floor_) {
    body = bench_floor_asset(path);
  } else if (lookup_) {
    body = lookup_(path);
  }
  if (!body || !respond_) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // Exact paths only: "/" does not count as a document, and the floor's page counts only while the
  // floor is on.
  bool document = path == page_path || (bench_floor_ && path == bench_floor_page_path);
  AssetResponse response = respond_(path, std::move(*body), document, content_security_policy_);

  // The job owns the buffer; it goes when the web engine is done with the request.
  auto* buffer = new QBuffer(job);
  buffer->setData(QByteArray::fromStdString(response.body));
  buffer->open(QIODevice::ReadOnly);
  job->reply(QByteArray::fromStdString(response.mime_type), buffer);
}

}  // namespace quillmar::desktop::qt
