// What the page's scheme answers for an asset: the MIME type by extension, and the policy tag
// first inside the head of a document.
#include "app/asset_response.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmar {
namespace {

TEST(AssetResponse, MimeTypeByExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html;charset=utf-8"},
      {"/assets/index-IqwGATZa.js", "text/javascript;charset=utf-8"},
      {"/assets/module.mjs", "text/javascript;charset=utf-8"},
      {"/assets/index-BZoultOn.css", "text/css;charset=utf-8"},
      {"/assets/copper-Ct0hviBe.png", "image/png"},
      {"/a.json", "application/json"},
      {"/a.js.map", "application/json"},
      {"/a.txt", "text/plain;charset=utf-8"},
      {"/a.svg", "image/svg+xml"},
      {"/a.jpg", "image/jpeg"},
      {"/a.jpeg", "image/jpeg"},
      {"/a.webp", "image/webp"},
      {"/a.gif", "image/gif"},
      {"/a.ico", "image/x-icon"},
      {"/a.woff2", "font/woff2"},
      {"/a.woff", "font/woff"},
      {"/a.ttf", "font/ttf"},
      {"/a.mp3", "audio/mpeg"},
      {"/a.ogg", "audio/ogg"},
      {"/a.wav", "audio/wav"},
      {"/IMAGE.PNG", "image/png"},  // the extension's case does not matter
      {"/a.exe", "application/octet-stream"},
      {"/a.", "application/octet-stream"},
      {"/README", "application/octet-stream"},
      {"/v1.2/README", "application/octet-stream"},  // a dot in a directory is no extension
      {"", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(app::mime_type_for(path), type) << path;
}

TEST(AssetResponse, PolicyGoesFirstInsideTheHeadOnce) {
  const std::string tag =
      R"(<meta http-equiv="Content-Security-Policy" content="default-src 'self'">)";
  const std::pair<std::string, std::string> cases[] = {
      {"<!doctype html><html><head><title>Q</title></head><body></body></html>",
       "<!doctype html><html><head>" + tag + "<title>Q</title></head><body></body></html>"},
      {"<HTML><HEAD lang=\"en\"><meta charset=\"UTF-8\"></HEAD></HTML>",
       "<HTML><HEAD lang=\"en\">" + tag + "<meta charset=\"UTF-8\"></HEAD></HTML>"},
      // A header element is not the head.
      {"<body><header>x</header><head></head></body>",
       "<body><header>x</header><head>" + tag + "</head></body>"},
      // No head tag: after the doctype, so the page stays in standards mode.
      {"<!DOCTYPE html><p>x</p>", "<!DOCTYPE html>" + tag + "<p>x</p>"},
      {"<p>x</p>", tag + "<p>x</p>"},
      {"", tag},
      // A head tag that never closes is no head.
      {"<!doctype html><head", "<!doctype html>" + tag + "<head"},
  };
  for (const auto& [html, expected] : cases) {
    EXPECT_EQ(app::with_security_policy(html, "default-src 'self'"), expected) << html;
  }
}

TEST(AssetResponse, PolicyIsEscapedAsAnAttribute) {
  EXPECT_EQ(
      app::with_security_policy("<head>", R"(a "b" <c> & d)"),
      R"(<head><meta http-equiv="Content-Security-Policy" content="a &quot;b&quot; &lt;c&gt; &amp; d">)");
}

TEST(AssetResponse, OnlyADocumentGetsThePolicy) {
  auto page = app::asset_response("/index.html", "<head></head>", true, "object-src 'none'");
  EXPECT_EQ(page.mime_type, "text/html;charset=utf-8");
  EXPECT_EQ(
      page.body,
      R"(<head><meta http-equiv="Content-Security-Policy" content="object-src 'none'"></head>)");

  auto script =
      app::asset_response("/assets/a.js", "const head = '<head>';", false, "object-src 'none'");
  EXPECT_EQ(script.mime_type, "text/javascript;charset=utf-8");
  EXPECT_EQ(script.body, "const head = '<head>';");
}

}  // namespace
}  // namespace quillmar
