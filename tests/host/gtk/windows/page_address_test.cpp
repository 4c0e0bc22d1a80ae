#include "host/gtk/page_address.h"

#include <gtest/gtest.h>

namespace tavrelo::host {
namespace {

constexpr std::string_view kServer = "http://127.0.0.1:4321";

TEST(WindowPageAddressTest, PagesOfTheServerAreAddressedThroughItAndWebPagesAsTheyAre) {
  struct Case {
    std::string label;
    std::string url;
    std::string expected;
  };
  const Case cases[] = {
      {"magic-menu", "/?window=magic-menu", "http://127.0.0.1:4321/?window=magic-menu"},
      {"main", "", "http://127.0.0.1:4321/?window=main"},
      {"main", "settings.html", "http://127.0.0.1:4321/settings.html"},
      {"inspect-picker", "https://example.com/a?b=1", "https://example.com/a?b=1"},
      // Not a web page: taken as a path of the server.
      {"x", "javascript:alert(1)", "http://127.0.0.1:4321/javascript:alert(1)"},
  };
  for (const Case& c : cases) {
    WindowOptions options;
    options.label = c.label;
    options.url = c.url;
    EXPECT_EQ(window_page_address(kServer, options), c.expected) << c.url;
  }
}

TEST(WindowPageAddressTest, NavigationStaysOnTheServerOrTheWindowsOwnSite) {
  struct Case {
    std::string target;
    std::string home;
    bool allowed;
  };
  const Case cases[] = {
      {"http://127.0.0.1:4321/settings", "http://127.0.0.1:4321/?window=main", true},
      {"HTTP://127.0.0.1:4321/x", "http://127.0.0.1:4321/", true},
      {"about:blank", "http://127.0.0.1:4321/", true},
      {"http://127.0.0.1:4322/", "http://127.0.0.1:4321/", false},
      {"http://127.0.0.1:4321@evil.example/", "http://127.0.0.1:4321/", false},
      {"https://127.0.0.1:4321/", "http://127.0.0.1:4321/", false},
      {"file:///etc/passwd", "http://127.0.0.1:4321/", false},
      {"data:text/html,hi", "http://127.0.0.1:4321/", false},
      {"https://example.com/next", "https://example.com/start", true},
      {"https://example.com.evil.example/", "https://example.com/start", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(may_navigate_to(c.target, kServer, c.home), c.allowed) << c.target << " from " << c.home;
  }
}

TEST(WindowIdentityScriptTest, CarriesLabelTokenAndEventChannelAsJsonStringsThatCannotEndTheScript) {
  const std::string script = window_identity_script(kServer, "main", "ab\"c</script>\\");
  EXPECT_NE(script.find(R"(window.location.origin !== "http://127.0.0.1:4321")"), std::string::npos)
      << script;
  EXPECT_NE(script.find(R"(["tavrelo-window","main"])"), std::string::npos) << script;
  EXPECT_NE(script.find(R"(["tavrelo-window-token","ab\"c</script>\\"])"), std::string::npos) << script;
  EXPECT_NE(script.find(R"(["tavrelo-events","window"])"), std::string::npos) << script;
}

}  // namespace
}  // namespace tavrelo::host
