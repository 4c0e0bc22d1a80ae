#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "webui/app_config.h"
#include "webui/content_security_policy.h"
#include "webui/content_type.h"
#include "webui/html_scripts.h"
#include "webui/maker_origin.h"
#include "webui/page_files.h"

namespace tavrelo::webui {
namespace {

TEST(ContentSecurityPolicy, DirectivesStandInOrderWithoutInlineScripts) {
  const std::string built = base_content_security_policy(kMakerOrigin);
  std::string_view policy = built;
  std::vector<std::string_view> order = {"default-src", "frame-src", "script-src", "style-src",
                                         "font-src",    "img-src",   "media-src",  "connect-src"};
  std::size_t previous = 0;
  for (std::string_view name : order) {
    std::size_t at = policy.find(std::string(name) + " ");
    ASSERT_NE(at, std::string_view::npos) << name;
    EXPECT_GE(at, previous) << name;
    previous = at;
  }
  EXPECT_EQ(policy.find("'unsafe-eval'"), std::string_view::npos);
  EXPECT_NE(policy.find("script-src 'self' 'wasm-unsafe-eval' "), std::string_view::npos);
  EXPECT_NE(policy.find("connect-src 'self' ipc: http://ipc.localhost http://localhost:11434 "),
            std::string_view::npos);
  EXPECT_EQ(policy.find("127.0.0.1:11434"), std::string_view::npos);
}

TEST(ContentSecurityPolicy, PagesReachTheMakersHostOfTheRunOnlyAndOnlyByConnecting) {
  for (std::string_view origin : {"https://tavrelo.app", "http://127.0.0.1:43111"}) {
    const std::string policy = base_content_security_policy(origin);
    std::size_t first = policy.find(origin);
    ASSERT_NE(first, std::string::npos) << origin;
    EXPECT_EQ(policy.find(origin, first + 1), std::string::npos) << "exactly once: " << policy;
    std::size_t connect = policy.find("connect-src ");
    EXPECT_GT(first, connect);
    EXPECT_EQ(policy.find(';', connect), std::string::npos) << "connect-src is the last directive";
    EXPECT_EQ(policy.substr(first - 1, origin.size() + 2), " " + std::string(origin) + " ");
  }
  EXPECT_EQ(base_content_security_policy("http://127.0.0.1:43111").find("tavrelo.app"), std::string::npos);
}

TEST(MakerOrigin, ParsesSchemeHostAndPortWithNothingAfter) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> origin;
  };
  const Case cases[] = {
      {"https://tavrelo.app", "https://tavrelo.app"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"HTTPS://Tavrelo.App:443", "https://tavrelo.app:443"},
      {"http://localhost:65535", "http://localhost:65535"},
      {"https://tavrelo.app/", std::nullopt},
      {"https://tavrelo.app/api", std::nullopt},
      {"https://tavrelo.app?x=1", std::nullopt},
      {"https://tavrelo.app#x", std::nullopt},
      {"https://user@tavrelo.app", std::nullopt},
      {"ws://127.0.0.1:1", std::nullopt},
      {"tavrelo.app", std::nullopt},
      {"https://", std::nullopt},
      {"http://127.0.0.1:", std::nullopt},
      {"http://127.0.0.1:0", std::nullopt},
      {"http://127.0.0.1:080", std::nullopt},
      {"http://127.0.0.1:65536", std::nullopt},
      {"http://127.0.0.1:1:2", std::nullopt},
      {"http://a b", std::nullopt},
      {"https://tavrelo.app; script-src *", std::nullopt},
  };
  for (const Case& c : cases) {
    auto parsed = parse_maker_origin(c.text);
    if (c.origin) {
      ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error_text();
      EXPECT_EQ(*parsed, *c.origin);
    } else {
      EXPECT_EQ(parsed.error_text(),
                "Not an origin (http:// or https://, a host and an optional port, nothing after it): " +
                    std::string(c.text));
    }
  }
}

TEST(MakerOrigin, OnceReadItNoLongerChanges) {
  const std::string before = maker_origin();
  EXPECT_EQ(set_maker_origin("http://127.0.0.1:1").error_text(),
            "The maker origin is in use already and cannot change");
  EXPECT_EQ(maker_origin(), before);
  EXPECT_EQ(ticket_endpoint(), before + "/api/submit-ticket");
  EXPECT_FALSE(set_maker_origin("not an origin").ok());
}

TEST(ContentSecurityPolicy, CompletionAppendsHashesToScriptSourcesOnly) {
  std::vector<std::string_view> hashes = {"'sha256-AAA='", "'sha256-BBB='"};
  EXPECT_EQ(complete_content_security_policy("default-src 'self'; script-src 'self'; img-src data:", hashes),
            "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='; img-src data:");
  EXPECT_EQ(complete_content_security_policy("default-src 'self'; script-src 'self'", hashes),
            "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='");
  EXPECT_EQ(complete_content_security_policy("default-src 'self'", hashes), "default-src 'self'");
}

TEST(SecurityHeaders, HtmlGetsThePolicyAndNoCachingOtherFilesOnlyNosniff) {
  auto has = [](const std::vector<HttpHeader>& headers, std::string_view name) {
    for (const HttpHeader& header : headers) {
      if (header.name == name) return true;
    }
    return false;
  };
  std::vector<HttpHeader> html = security_headers_for(boot_document());
  EXPECT_TRUE(has(html, "Content-Security-Policy"));
  EXPECT_TRUE(has(html, "Cache-Control"));
  EXPECT_TRUE(has(html, "X-Content-Type-Options"));
  std::vector<HttpHeader> sound = security_headers_for(*find_page_file("/audio/click_001.ogg"));
  EXPECT_FALSE(has(sound, "Content-Security-Policy"));
  EXPECT_TRUE(has(sound, "X-Content-Type-Options"));
}

TEST(PageResolution, FallsBackThroughTheLookupOrderToTheBootDocument) {
  const PageFile& boot = boot_document();
  EXPECT_EQ(&resolve_page_file(""), &boot);
  EXPECT_EQ(&resolve_page_file("/"), &boot);
  EXPECT_EQ(&resolve_page_file("/index"), &boot);
  EXPECT_EQ(&resolve_page_file("/audio/trash_001.ogg"), &boot)
      << "a sound the set lacks gets the boot document";
  EXPECT_EQ(resolve_page_file("/audio/click_001.ogg").path, "/audio/click_001.ogg");
  EXPECT_EQ(resolve_page_file("audio/click_001.ogg").path, "/audio/click_001.ogg");
  EXPECT_EQ(find_page_file("/audio"), nullptr);
}

TEST(ContentType, ByExtensionForWebTypesByContentForTheRest) {
  EXPECT_EQ(content_type_for("/a.css", ""), "text/css; charset=utf-8");
  EXPECT_EQ(content_type_for("/a.JS", ""), "application/octet-stream") << "extensions compare exactly";
  EXPECT_EQ(content_type_for("/font", "wOF2...."), "font/woff2");
  EXPECT_EQ(content_type_for("/x.bin", std::string_view("\0asm\1\0\0\0", 8)), "application/wasm");
  EXPECT_EQ(content_type_for("/logo.png", "\x89PNG\r\n\x1a\n...."), "image/png");
  EXPECT_EQ(content_type_for("/dir.v2/file", "?"), "application/octet-stream");
}

TEST(InlineScripts, FindsScriptsWithoutSourceExactly) {
  std::string_view html =
      "<head><SCRIPT>one()</SCRIPT><script type=\"module\" src=\"/a.js\"></script>"
      "<script data-src=\"x\">two()</script><scripts>no</scripts><script\n>three()</script></head>";
  std::vector<std::string_view> scripts = inline_scripts(html);
  EXPECT_EQ(scripts, (std::vector<std::string_view>{"one()", "two()", "three()"}));
}

}  // namespace
}  // namespace tavrelo::webui
