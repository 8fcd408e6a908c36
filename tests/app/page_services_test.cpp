// The shell's own services as the page calls them: the allow-list, argument errors, the
// opener's scope, and that the native dispatcher does not know them.
#include "app/page_services.h"

#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "test_app.h"

namespace quillmar {
namespace {

using desktop::Reply;

// The tests add the slash and the path themselves; the bare site is one of the addresses that must
// be refused.
const std::string web_site(build::web_site);
const std::string partner_site(build::partner_site);

// Strings rather than pointers, since some rows build their arguments at run time and a pointer
// into such a temporary would dangle.
struct Case {
  std::string name;
  std::string args;
  Reply::Kind kind;
  std::string data;
};

// Two kinds of refusal are told apart by their text: "not allowed" for a name outside the
// allow-list, and "invalid args" for a listed service whose argument is missing or not a string.
// Names are compared exactly, so upper case or a trailing space falls outside the list.
TEST(PageServices, AnswersTable) {
  auto app = testing::TestApp::started();
  const std::string missing_event =
      "invalid args `event` for command `plugin:event|listen`: command plugin:event|listen missing "
      "required key event";
  const Case cases[] = {
      {"plugin:app|version", "{}", Reply::Kind::Json, "\"1.0.1\""},
      {"plugin:event|listen", R"({"event":"navigate"})", Reply::Kind::Json, "null"},
      {"plugin:event|unlisten", R"({"event":"never-listened"})", Reply::Kind::Json, "null"},
      {"plugin:event|listen", "{}", Reply::Kind::Error, missing_event},
      // Arguments that are not an object count as none.
      {"plugin:event|listen", "[1]", Reply::Kind::Error, missing_event},
      {"plugin:event|unlisten", R"({"event":7})", Reply::Kind::Error,
       "invalid args `event` for command `plugin:event|unlisten`: invalid type: integer `7`, "
       "expected a string"},
      {"plugin:clipboard-manager|write_text", R"({"text":null})", Reply::Kind::Error,
       "invalid args `text` for command `plugin:clipboard-manager|write_text`: invalid type: null, "
       "expected a string"},
      {"plugin:opener|open_url", "{}", Reply::Kind::Error,
       "invalid args `url` for command `plugin:opener|open_url`: command plugin:opener|open_url "
       "missing required key url"},
      {"plugin:opener|open_url", R"({"url":"https://example.org/"})", Reply::Kind::Error,
       "url not allowed"},
      // Outside the allow-list nothing is looked at, not even the arguments.
      {"plugin:fs|read_file", R"({"path":"/etc/passwd"})", Reply::Kind::Error,
       "Command plugin:fs|read_file not allowed"},
      {"PLUGIN:APP|VERSION", "{}", Reply::Kind::Error, "Command PLUGIN:APP|VERSION not allowed"},
      {"plugin:app|version ", "{}", Reply::Kind::Error, "Command plugin:app|version  not allowed"},
      {"", "{}", Reply::Kind::Error, "Command  not allowed"},
      // The application's own commands are not services of the shell.
      {"app_info", "{}", Reply::Kind::Error, "Command app_info not allowed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.args);
    auto reply = app->call_page_service(c.name, c.args);
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.data, c.data);
  }
  // An error reply alone would not show that the action was skipped. Each clipboard and opener row
  // above is refused, so neither fake may have been touched.
  EXPECT_TRUE(app->fake_opener().opened.empty());
  EXPECT_FALSE(app->fake_clipboard().text);
}

TEST(PageServices, TheNativeDispatcherDoesNotKnowThem) {
  auto app = testing::TestApp::started();
  // The names come from the real table, so a service added to it later is covered without a change
  // here.
  for (const auto& entry : app::page_service_table()) {
    std::string name(entry.name);
    SCOPED_TRACE(name);
    // The arguments hold the keys the services in this file read, so a name that did reach its
    // service would not be stopped by a missing key. The exact message below then shows that the
    // lookup itself failed.
    auto reply = app->invoke(name, R"({"event":"navigate","text":"x","url":"x"})");
    EXPECT_EQ(reply.kind, Reply::Kind::Error);
    EXPECT_EQ(reply.data, "Command " + name + " not found");
  }
}

// Listening is a yes or no for each event, not a count: "navigate" is listened to twice and a
// single unlisten ends it, while "pending-roll" is left as it was.
TEST(PageServices, ListeningIsKeptPerEvent) {
  auto app = testing::TestApp::started();
  auto call = [&](const char* name, const char* event) {
    return app->call_page_service(name, nlohmann::json{{"event", event}}.dump()).data;
  };
  EXPECT_EQ(call("plugin:event|listen", "navigate"), "null");
  EXPECT_EQ(call("plugin:event|listen", "pending-roll"), "null");
  EXPECT_EQ(call("plugin:event|listen", "navigate"), "null");
  EXPECT_TRUE(app->listened_events().listens("navigate"));
  EXPECT_EQ(call("plugin:event|unlisten", "navigate"), "null");
  EXPECT_FALSE(app->listened_events().listens("navigate"));
  EXPECT_TRUE(app->listened_events().listens("pending-roll"));
}

// The text has a character outside ASCII, to show that it reaches the clipboard unchanged.
TEST(PageServices, WritesTheClipboardAndOpensOnlyAllowedLinks) {
  auto app = testing::TestApp::started();
  EXPECT_EQ(
      app->call_page_service("plugin:clipboard-manager|write_text", R"({"text":"d20 → 17"})").data,
      "null");
  EXPECT_EQ(app->fake_clipboard().text, "d20 → 17");

  const std::string allowed[] = {web_site + "/help", partner_site + "/channels/1"};
  for (const auto& url : allowed) {
    auto reply =
        app->call_page_service("plugin:opener|open_url", nlohmann::json{{"url", url}}.dump());
    EXPECT_EQ(reply.kind, Reply::Kind::Json) << url;
  }
  // The first address carries the site's name on into another host, the second has a space in its
  // path, and the third lacks the slash after the host.
  const std::string refused[] = {web_site + ".example.org/", web_site + "/a b", web_site};
  for (const auto& url : refused) {
    auto reply =
        app->call_page_service("plugin:opener|open_url", nlohmann::json{{"url", url}}.dump());
    EXPECT_EQ(reply.data, "url not allowed") << url;
  }
  // Comparing the whole list, in order, shows both that each allowed link was opened once and that
  // no refused one was.
  EXPECT_EQ(app->fake_opener().opened,
            (std::vector<std::string>{std::begin(allowed), std::end(allowed)}));
}

// A shell built without the clipboard or the opener has no such service, though the page may
// ask for it.
TEST(PageServices, AServiceTheShellWasBuiltWithoutIsNotFound) {
  auto app = testing::TestApp::started();
  desktop::ListenedEvents listened;
  // Holds neither a clipboard nor an opener. The version row still succeeds, as that service needs
  // neither.
  const desktop::ShellServices none{};
  const Case cases[] = {
      {"plugin:clipboard-manager|write_text", R"({"text":"x"})", Reply::Kind::Error,
       "Command plugin:clipboard-manager|write_text not found"},
      {"plugin:opener|open_url", nlohmann::json{{"url", web_site + "/"}}.dump(), Reply::Kind::Error,
       "Command plugin:opener|open_url not found"},
      {"plugin:app|version", "{}", Reply::Kind::Json, "\"1.0.1\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Called directly so that the empty services and this test's own event list can be passed in.
    // The arguments are parsed here, so each row's text must be valid JSON or parse throws.
    auto reply = app::answer_page_service(
        {app.desktop(), c.name, nlohmann::json::parse(c.args), listened, none});
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.data, c.data);
  }
  // The app does have an opener and a clipboard of its own, and the services must not fall back on
  // them.
  EXPECT_TRUE(app->fake_opener().opened.empty());
  EXPECT_FALSE(app->fake_clipboard().text);
}

TEST(PageServices, OpenerScope) {
  desktop::AppContext context;
  // The empty entry sits in the middle on purpose of the check: a plain prefix test would let it
  // allow every address, and a search that stopped at it would miss the b.example entry behind it.
  context.opener_allowed_prefixes = {"https://a.example/", "", "https://b.example/x/"};
  const std::pair<const char*, bool> cases[] = {
      {"https://a.example/", true},
      {"https://a.example/help?q=1#top", true},
      {"https://b.example/x/y", true},
      {"https://b.example/y", false},
      {"https://a.example", false},        // the site without its slash
      {"https://a.example.evil/", false},  // the site's name as a prefix of another host
      {"http://a.example/", false},
      {"HTTPS://A.EXAMPLE/", false},
      {"https://a.example/a b", false},
      {"https://a.example/a\tb", false},
      {"https://a.example/\x7f", false},
      {"https://a.example/\n", false},
      {"", false},  // an empty prefix allows nothing
      {"file:///etc/passwd", false},
  };
  for (const auto& [url, allowed] : cases) {
    EXPECT_EQ(app::opener_allows(context, url), allowed) << url;
  }
}

}  // namespace
}  // namespace quillmar
