#include <gtest/gtest.h>

#include <fstream>

#include "host/bridge_fixture.h"
#include "host/server/boot_document.h"
#include "host/server/page_source.h"
#include "host/server/port_file.h"
#include "support/file_text.h"

namespace tavrelo::host {
namespace {

using tests::BridgeFixture;

constexpr std::string_view kBoot =
    "<!doctype html><html lang=\"en\"><HEAD data-x=\"1\"><title>Boot</title></HEAD><body></body></html>";

// The built pages in a folder: the boot document, a script, and a secret beside the folder.
class PageServerPages : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::write_file_text(site_ / "index.html", kBoot);
    testing::write_file_text(site_ / "assets" / "index-abc.js", "console.log(1)");
    testing::write_file_text(site_ / "settings" / "index.html", "<p>settings</p>");
    testing::write_file_text(fixture_.data / "secret.txt", "secret");
    PageServerOptions options;
    options.pages = pages_from_folder(site_);
    fixture_.start(std::move(options));
  }

  httplib::Result get(const std::string& target) { return fixture_.client().Get(target.c_str()); }

  BridgeFixture fixture_;
  std::filesystem::path site_ = fixture_.data / "site";
};

TEST_F(PageServerPages, BootDocumentOfAWindowCarriesItsLabelAndToken) {
  std::string token = fixture_.token("magic-menu");
  auto page = get("/?window=magic-menu&wt=" + token);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(page->get_header_value("Referrer-Policy"), "no-referrer");
  EXPECT_EQ(page->body, inject_window_identity(kBoot, "magic-menu", token));
  EXPECT_NE(page->body.find("<HEAD data-x=\"1\"><meta name=\"tavrelo-window\" content=\"magic-menu\" />"
                            "<meta name=\"tavrelo-window-token\" content=\"" +
                            token + "\" /><title>"),
            std::string::npos);
}

TEST_F(PageServerPages, TokenIsInjectedOnlyForTheWindowItBelongsTo) {
  std::string main_token = fixture_.token("main");
  for (const std::string& target : std::vector<std::string>{"/?window=magic-menu&wt=" + main_token,
                                                            "/?window=main&wt=" + std::string(64, '0'),
                                                            "/?window=main", "/?wt=" + main_token, "/"}) {
    auto page = get(target);
    ASSERT_TRUE(page) << target;
    EXPECT_EQ(page->status, 200) << target;
    EXPECT_EQ(page->body, kBoot) << target;
  }
}

TEST_F(PageServerPages, FilesAreServedByExactPathThenHtmlThenFolderIndexThenBootDocument) {
  struct Case {
    std::string target;
    std::string body;
    std::string type;
  };
  for (const Case& c : std::vector<Case>{
           {"/assets/index-abc.js", "console.log(1)", "text/javascript; charset=utf-8"},
           {"/assets/index-abc.js?v=2", "console.log(1)", "text/javascript; charset=utf-8"},
           {"/assets/index%2Dabc.js", "console.log(1)", "text/javascript; charset=utf-8"},
           {"/settings", "<p>settings</p>", "text/html; charset=utf-8"},
           {"/settings/", "<p>settings</p>", "text/html; charset=utf-8"},
           {"/audio/missing_001.ogg", std::string(kBoot), "text/html; charset=utf-8"},
           {"/../secret.txt", std::string(kBoot), "text/html; charset=utf-8"},
           {"/%2e%2e/secret.txt", std::string(kBoot), "text/html; charset=utf-8"},
       }) {
    auto page = get(c.target);
    ASSERT_TRUE(page) << c.target;
    EXPECT_EQ(page->status, 200) << c.target;
    EXPECT_EQ(page->body, c.body) << c.target;
    EXPECT_EQ(page->get_header_value("Content-Type"), c.type) << c.target;
    EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff") << c.target;
  }
}

TEST_F(PageServerPages, RepliesGoOutUncompressedWhateverTheBrowserAccepts) {
  // A browser asks for compressed replies; on loopback they would only cost time.
  httplib::Headers accepts{{"Accept-Encoding", "gzip, deflate, br, zstd"}};
  std::string script(64 * 1024, 'x');
  testing::write_file_text(site_ / "assets" / "big-abc.js", script);
  auto client = fixture_.client();
  client.set_decompress(false);
  struct Case {
    std::string target;
    int status;
  };
  for (const Case& c : std::vector<Case>{{"/assets/big-abc.js", 200}, {"/", 200}}) {
    auto reply = client.Get(c.target.c_str(), accepts);
    ASSERT_TRUE(reply) << c.target;
    EXPECT_EQ(reply->status, c.status) << c.target;
    EXPECT_FALSE(reply->has_header("Content-Encoding")) << c.target;
    EXPECT_EQ(reply->get_header_value_count("Content-Type"), 1u) << c.target;
    EXPECT_EQ(reply->get_header_value("Content-Length"), std::to_string(reply->body.size())) << c.target;
  }
  auto big = client.Get("/assets/big-abc.js", accepts);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->body, script);
  EXPECT_EQ(big->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
}

// Built-in pages bring security headers of their own, some of which the server also sets.
class PagesWithHeaders final : public PageSource {
 public:
  std::optional<PageFile> find(std::string_view path) const override {
    if (path != kBootDocumentPath) return std::nullopt;
    return PageFile{std::string(kBoot),
                    "text/html; charset=utf-8",
                    {{"X-Content-Type-Options", "nosniff"},
                     {"Cache-Control", "no-cache, no-store, must-revalidate"},
                     {"Content-Security-Policy", "default-src 'self'"}}};
  }
};

TEST(PageServerHeaders, APagesOwnHeadersReplaceTheServersRatherThanRepeatThem) {
  BridgeFixture fixture;
  PageServerOptions options;
  options.pages = std::make_shared<PagesWithHeaders>();
  fixture.start(std::move(options));
  auto page = fixture.client().Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  for (const char* name :
       {"X-Content-Type-Options", "Cache-Control", "Content-Security-Policy", "X-Frame-Options"})
    EXPECT_EQ(page->get_header_value_count(name), 1u) << name;
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-cache, no-store, must-revalidate");
}

TEST_F(PageServerPages, ForeignHostGetsNoPage) {
  auto page =
      fixture_.client().Get("/", {{"Host", "rebound.example:" + std::to_string(fixture_.server->port())}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 403);
}

TEST(PageSource, WithoutBuiltPagesTheFallbackBootDocumentIsServed) {
  ::tavrelo::testing::TempDir empty;
  auto pages = pages_from_folder(empty.path());
  auto page = resolve_page(*pages, "/anything/at/all");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->first, "/index.html");
  EXPECT_NE(page->second.content.find("<div id=\"root\"></div>"), std::string::npos);
}

TEST(BootDocument, InjectsAtTheStartWhenThereIsNoHeadAndEscapesValues) {
  EXPECT_EQ(inject_window_identity("<p>x</p>", "a\"b", "t<1>"),
            "<meta name=\"tavrelo-window\" content=\"a&quot;b\" />"
            "<meta name=\"tavrelo-window-token\" content=\"t&lt;1&gt;\" /><p>x</p>");
  EXPECT_EQ(inject_window_identity("<header></header><head>", "l", "t"),
            "<header></header><head><meta name=\"tavrelo-window\" content=\"l\" />"
            "<meta name=\"tavrelo-window-token\" content=\"t\" />");
  EXPECT_EQ(
      inject_ticket_endpoint("<HEAD lang=\"en\"><title>x</title>", "http://127.0.0.1:9/api/submit-ticket"),
      "<HEAD lang=\"en\"><meta name=\"tavrelo-ticket-endpoint\" "
      "content=\"http://127.0.0.1:9/api/submit-ticket\" /><title>x</title>");
}

TEST(PageServerPort, KeptAcrossStartsAndChosenAnewWhenTaken) {
  BridgeFixture first;
  first.start();
  std::uint16_t port = first.server->port();
  EXPECT_EQ(read_saved_port(first.data.path()), port);
  first.server->stop();

  BridgeFixture second;
  second.start({.data_dir = first.data.path()});
  EXPECT_EQ(second.server->port(), port) << "the kept port is used again";

  // While `second` holds the port, a third start on the same folder must move elsewhere.
  BridgeFixture third;
  third.start({.data_dir = first.data.path()});
  EXPECT_NE(third.server->port(), port);
  EXPECT_EQ(read_saved_port(first.data.path()), third.server->port());
}

TEST(PageServerPort, PortZeroTakesAFreePortAndKeepsNone) {
  BridgeFixture fixture;
  fixture.start({.data_dir = fixture.data.path(), .port = std::uint16_t{0}});
  EXPECT_NE(fixture.server->port(), 0);
  EXPECT_FALSE(read_saved_port(fixture.data.path()));
}

TEST(PageServerPort, UnreadablePortFileIsIgnored) {
  ::tavrelo::testing::TempDir dir;
  for (std::string_view content : {"", "abc", "0", "70000", "123x", "-5"}) {
    testing::write_file_text(dir / kPortFileName, content);
    EXPECT_FALSE(read_saved_port(dir.path())) << content;
  }
  testing::write_file_text(dir / kPortFileName, "45123\n");
  EXPECT_EQ(read_saved_port(dir.path()), 45123);
}

TEST(PageServerPort, AskedForPortThatIsTakenFailsTheStart) {
  BridgeFixture holder;
  holder.start();
  BridgeFixture asker;
  asker.router = std::make_unique<commands::Router>(asker.registry, asker.runtime);
  PageServer server(asker.windows, asker.events, *asker.router, {.port = holder.server->port()});
  Status started = server.start();
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error_text(), "Cannot listen on port " + std::to_string(holder.server->port()));
}

}  // namespace
}  // namespace tavrelo::host
