#include "snippet_engine/inspect/fetch/page_fetcher.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "snippet_engine/inspect/support/tls_page_server.h"
#include "snippet_engine/inspect/fetch/inspect_url.h"
#include "utils/version.h"

namespace tavrelo::inspect {
namespace {

// A TLS server on 127.0.0.1 reached as "shop.test" through the fetcher's unchecked test host
// (the name has no DNS answer, so every successful fetch also shows the connection was pinned).
class PageFetcherTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new tests::TlsPageServer({tests::kShopHost, "private.test"}, add_routes);
  }

  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  static std::string origin(const std::string& host = tests::kShopHost) { return server_->origin(host); }
  static int port() { return server_->port(); }

  static void add_routes(httplib::SSLServer& server) {
    server.Get("/page", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("<p>hello</p><i>" + request.get_header_value("User-Agent") + "|" +
                               request.get_header_value("Cookie") + "</i>",
                           "text/html");
    });
    server.Get(R"(/hop/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      const int left = std::stoi(request.matches[1]);
      if (left == 0)
        return response.set_content("end of chain|" + request.get_header_value("Cookie"), "text/plain");
      response.status = 302;
      response.set_header("Location", "/hop/" + std::to_string(left - 1));
    });
    // "PORT" in a target stands for the server's port.
    const auto redirect = [&server](const char* path, std::string target) {
      server.Get(path, [target](const httplib::Request&, httplib::Response& response) {
        response.status = 301;
        if (target.empty()) return;
        std::string location = target;
        if (const auto at = location.find("PORT"); at != std::string::npos)
          location.replace(at, 4, std::to_string(port()));
        response.set_header("Location", location);
      });
    };
    redirect("/absolute", "https://shop.test:PORT/page");
    redirect("/no-location", "");
    redirect("/to-http", "http://shop.test:PORT/page");
    redirect("/to-private", "https://private.test:PORT/page");
    redirect("/to-ftp", "ftp://shop.test/page");
    redirect("/to-loopback", "https://127.0.0.1:PORT/page");
    redirect("/to-broken", "https://exa mple/");
    server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("not here", "text/plain");
    });
    server.Get("/latin1", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("caf\xe9 cr\xe8me", "text/html; charset=iso-8859-1");
    });
    server.Get("/exact", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kMaxPageBytes, 'x'), "text/plain");
    });
    server.Get("/over", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kMaxPageBytes + 1, 'x'), "text/plain");
    });
    server.Get("/over-unannounced", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        const std::size_t total = kMaxPageBytes + 1;
        if (offset >= total) {
          sink.done();
          return true;
        }
        const std::string chunk(std::min<std::size_t>(64 * 1024, total - offset), 'y');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      response.set_content("late", "text/plain");
    });
  }

  static FetchOptions options() {
    FetchOptions options;
    options.unchecked_test_hosts = {{tests::kShopHost, "127.0.0.1"}};
    options.ca_file = server_->ca_file();
    options.resolver = [](const std::string& host, const std::string&) -> Result<std::vector<std::string>> {
      if (host == "private.test") return std::vector<std::string>{"10.1.2.3"};
      if (host == "mixed.test") return std::vector<std::string>{"93.184.216.34", "192.168.1.1"};
      if (host == "empty.test") return std::vector<std::string>{};
      return Error("Name or service not known");
    };
    return options;
  }

  static FetchResult fetch(const std::string& url, std::optional<std::string> cookie = std::nullopt) {
    return fetch_inspect_page(url, cookie, options());
  }

  static void expect_error(const FetchResult& result, FetchErrorCode code, const std::string& detail = "*") {
    ASSERT_FALSE(result.ok()) << result.page().substr(0, 80);
    EXPECT_EQ(result.error().code, code) << result.error().detail;
    if (detail != "*") {
      EXPECT_EQ(result.error().detail, detail);
    }
  }

  static inline tests::TlsPageServer* server_ = nullptr;
};

TEST_F(PageFetcherTest, FetchesPageWithUserAgentAndCookie) {
  const auto result = fetch(origin() + "/page", "a=1; b=2");
  ASSERT_TRUE(result.ok()) << result.error().detail;
  EXPECT_EQ(result.page(), "<p>hello</p><i>Tavrelo/" + std::string(kVersion) + "|a=1; b=2</i>");
}

TEST_F(PageFetcherTest, FollowsThreeRedirectsWithTheCookieAndRefusesAFourth) {
  const auto followed = fetch(origin() + "/hop/3", "k=v");
  ASSERT_TRUE(followed.ok()) << followed.error().detail;
  EXPECT_EQ(followed.page(), "end of chain|k=v");
  expect_error(fetch(origin() + "/hop/4"), FetchErrorCode::TooManyRedirects);
  const auto absolute = fetch(origin() + "/absolute");
  ASSERT_TRUE(absolute.ok()) << absolute.error().detail;
  EXPECT_EQ(absolute.page().substr(0, 12), "<p>hello</p>");
}

TEST_F(PageFetcherTest, EveryRedirectTargetIsCheckedAgain) {
  expect_error(fetch(origin() + "/no-location"), FetchErrorCode::RequestFailed,
               "redirect without Location header");
  expect_error(fetch(origin() + "/to-http"), FetchErrorCode::HttpsRequired);
  expect_error(fetch(origin() + "/to-private"), FetchErrorCode::Blocked, "resolved to blocked IP: 10.1.2.3");
  expect_error(fetch(origin() + "/to-ftp"), FetchErrorCode::Blocked, "blocked scheme: ftp");
  expect_error(fetch(origin() + "/to-loopback"), FetchErrorCode::Blocked,
               "resolved to blocked IP: 127.0.0.1");
  expect_error(fetch(origin() + "/to-broken"), FetchErrorCode::InvalidUrl);
}

TEST_F(PageFetcherTest, BodySizeLimitIsInclusiveAndAppliesWithoutAnnouncedLength) {
  const auto exact = fetch(origin() + "/exact");
  ASSERT_TRUE(exact.ok()) << exact.error().detail;
  EXPECT_EQ(exact.page().size(), kMaxPageBytes);
  expect_error(fetch(origin() + "/over"), FetchErrorCode::TooLarge);
  expect_error(fetch(origin() + "/over-unannounced"), FetchErrorCode::TooLarge);
}

TEST_F(PageFetcherTest, StatusEncodingAndTimeout) {
  expect_error(fetch(origin() + "/missing"), FetchErrorCode::HttpStatus, "404");
  EXPECT_EQ(fetch_error_text(FetchErrorCode::HttpStatus), "[Inspect: Request failed]");

  const auto latin1 = fetch(origin() + "/latin1");
  ASSERT_TRUE(latin1.ok()) << latin1.error().detail;
  EXPECT_EQ(latin1.page(), "caf\uFFFD cr\uFFFDme");

  FetchOptions short_timeout = options();
  short_timeout.timeout = std::chrono::milliseconds(150);
  const auto slow = fetch_inspect_page(origin() + "/slow", std::nullopt, short_timeout);
  expect_error(slow, FetchErrorCode::Timeout);
  EXPECT_EQ(fetch_error_text(FetchErrorCode::Timeout), "[Inspect: Request timeout]");
}

TEST_F(PageFetcherTest, UntrustedCertificateFailsTheRequest) {
  FetchOptions system_trust = options();
  system_trust.ca_file.reset();
  expect_error(fetch_inspect_page(origin() + "/page", std::nullopt, system_trust),
               FetchErrorCode::RequestFailed);
}

TEST_F(PageFetcherTest, LoopbackAndPrivateAddressesAreRefusedBeforeAnyRequest) {
  // The test server really listens on 127.0.0.1: only the address check keeps these out.
  const std::string port = ":" + std::to_string(server_->port());
  expect_error(fetch("https://127.0.0.1" + port + "/page"), FetchErrorCode::Blocked,
               "resolved to blocked IP: 127.0.0.1");
  expect_error(fetch("https://[::1]" + port + "/page"), FetchErrorCode::Blocked,
               "resolved to blocked IP: ::1");
  expect_error(fetch("https://[::ffff:127.0.0.1]" + port + "/page"), FetchErrorCode::Blocked);
  expect_error(fetch(origin("private.test") + "/page"), FetchErrorCode::Blocked,
               "resolved to blocked IP: 10.1.2.3");
  expect_error(fetch(origin("mixed.test") + "/page"), FetchErrorCode::Blocked,
               "resolved to blocked IP: 192.168.1.1");
  expect_error(fetch(origin("empty.test") + "/page"), FetchErrorCode::ResolveFailed, "no addresses resolved");
  expect_error(fetch(origin("unknown.test") + "/page"), FetchErrorCode::ResolveFailed,
               "Name or service not known");
  // The system resolver's answers are checked the same way.
  expect_error(fetch_inspect_page("https://localhost" + port + "/page", std::nullopt),
               FetchErrorCode::Blocked);
}

TEST(ValidateInspectUrl, SchemesAndHosts) {
  const std::tuple<std::string, FetchErrorCode, std::string> cases[] = {
      {"http://host/", FetchErrorCode::HttpsRequired, ""},
      {"ftp://host/", FetchErrorCode::Blocked, "blocked scheme: ftp"},
      {"javascript:alert(1)", FetchErrorCode::Blocked, "blocked scheme: javascript"},
      {"https://", FetchErrorCode::InvalidUrl, "*"},
      {"https://exa mple/", FetchErrorCode::InvalidUrl, "*"},
      {"not a url", FetchErrorCode::InvalidUrl, "*"},
  };
  for (const auto& [url, code, detail] : cases) {
    SCOPED_TRACE(url);
    const UrlCheck check = validate_inspect_url(url);
    ASSERT_TRUE(std::holds_alternative<InspectFetchError>(check));
    EXPECT_EQ(std::get<InspectFetchError>(check).code, code);
    if (detail != "*") {
      EXPECT_EQ(std::get<InspectFetchError>(check).detail, detail);
    }
  }
  const UrlCheck ok = validate_inspect_url("https://Shop.EXAMPLE:8443/a?b=1");
  ASSERT_TRUE(std::holds_alternative<InspectUrl>(ok));
  EXPECT_EQ(std::get<InspectUrl>(ok).host, "shop.example");
  EXPECT_EQ(std::get<InspectUrl>(ok).port, "8443");
  EXPECT_EQ(std::get<InspectUrl>(validate_inspect_url("https://shop.example/")).port, "443");
}

TEST(FetchErrorText, EveryCodeHasItsVisibleText) {
  const std::pair<FetchErrorCode, std::string> cases[] = {
      {FetchErrorCode::HttpsRequired, "[Inspect: HTTPS required]"},
      {FetchErrorCode::Blocked, "[Inspect: URL blocked]"},
      {FetchErrorCode::InvalidUrl, "[Inspect: Invalid URL]"},
      {FetchErrorCode::Timeout, "[Inspect: Request timeout]"},
      {FetchErrorCode::TooLarge, "[Inspect: Response too large]"},
      {FetchErrorCode::HttpStatus, "[Inspect: Request failed]"},
      {FetchErrorCode::TooManyVariables, "[Inspect: Too many inspect variables]"},
      {FetchErrorCode::ResolveFailed, "[Inspect: Request failed]"},
      {FetchErrorCode::RequestFailed, "[Inspect: Request failed]"},
      {FetchErrorCode::TooManyRedirects, "[Inspect: Request failed]"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(fetch_error_text(code), text);
}

}  // namespace
}  // namespace tavrelo::inspect
