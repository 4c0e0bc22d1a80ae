#include "clipboard/links/link_cleaner.h"

#include <gtest/gtest.h>

#include "clipboard/links/web_url.h"

namespace tavrelo::clipboard {
namespace {

struct LinkCase {
  const char* name;
  std::string input;
  std::string cleaned;
};

class LinkCleanerTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkCleanerTest, Cleans) {
  EXPECT_EQ(clean_tracking_params(GetParam().input), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkCleanerTest,
    ::testing::Values(
        LinkCase{"utm_and_other", "https://example.com/a?utm_source=x&id=7", "https://example.com/a?id=7"},
        LinkCase{"names_in_capitals", "https://example.com/?UTM_Medium=x&FBCLID=y&GClid=z&q=1",
                 "https://example.com/?q=1"},
        LinkCase{"escaped_underscore", "https://example.com/?utm%5Fcampaign=x&q=1",
                 "https://example.com/?q=1"},
        LinkCase{"only_exact_names", "https://example.com/?referrer=a&utm=b&x=source&Source=c&ref=d",
                 "https://example.com/?referrer=a&utm=b&x=source"},
        LinkCase{"all_dropped", "https://example.com/p?utm_source=a&ref=b", "https://example.com/p"},
        LinkCase{"no_query", "https://example.com/p", "https://example.com/p"},
        LinkCase{"rewritten_form", "https://example.com/?a&&b=%20c&d=%2B&e=~;f&g=%FF",
                 "https://example.com/?a=&b=+c&d=%2B&e=%7E%3Bf&g=%EF%BF%BD"},
        LinkCase{"order_and_duplicates", "https://example.com/?b=2&a=1&b=3",
                 "https://example.com/?b=2&a=1&b=3"},
        LinkCase{"fragment_kept", "https://example.com/?utm_source=a&q=1#top?",
                 "https://example.com/?q=1#top?"},
        LinkCase{"emptied_query_before_fragment", "https://example.com/?utm_source=a#top",
                 "https://example.com/#top"},
        LinkCase{"normalised_link", "HTTPS://User:Pw@EXAMPLE.com:443?x=1",
                 "https://User:Pw@example.com/?x=1"},
        LinkCase{"other_port_kept", "http://example.com:8080/a/./b/../c", "http://example.com:8080/a/c"},
        LinkCase{"unicode_host_and_path", "https://bücher.example/straße?q=ä",
                 "https://xn--bcher-kva.example/stra%C3%9Fe?q=%C3%A4"},
        LinkCase{"relative_unchanged", "/search?utm_source=x", "/search?utm_source=x"},
        LinkCase{"empty_unchanged", "", ""},
        LinkCase{"bad_port_unchanged", "https://example.com:99999/?utm_source=x",
                 "https://example.com:99999/?utm_source=x"},
        LinkCase{"no_host_unchanged", "https:///?utm_source=x", "https:///?utm_source=x"},
        LinkCase{"mailto", "mailto:me@example.com?subject=hi&utm_source=n",
                 "mailto:me@example.com?subject=hi"}),
    [](const auto& info) { return info.param.name; });

struct UrlCase {
  const char* name;
  std::string input;
  std::optional<std::string> serialized;
};

class WebUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebUrlTest, ParsesAndSerializes) {
  const auto url = parse_web_url(GetParam().input);
  EXPECT_EQ(url ? std::optional<std::string>(url->serialize()) : std::nullopt, GetParam().serialized);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebUrlTest,
    ::testing::Values(
        UrlCase{"trimmed_and_tabs_removed", "  ht\ttp://ex\nample.com/a b\n", "http://example.com/a%20b"},
        UrlCase{"backslashes", "https:\\\\example.com\\a\\b", "https://example.com/a/b"},
        UrlCase{"ipv4_forms", "http://0x7f.1/", "http://127.0.0.1/"},
        UrlCase{"ipv4_single_number", "http://3232235777", "http://192.168.1.1/"},
        UrlCase{"ipv4_out_of_range", "http://256.256.256.256.256/", std::nullopt},
        UrlCase{"ipv6_compressed", "http://[2001:DB8:0:0:1:0:0:1]:80/", "http://[2001:db8::1:0:0:1]/"},
        UrlCase{"ipv6_embedded_ipv4", "http://[::ffff:192.168.0.1]/", "http://[::ffff:c0a8:1]/"},
        UrlCase{"ipv6_broken", "http://[1::2::3]/", std::nullopt},
        UrlCase{"forbidden_host_char", "http://exa mple.com/", std::nullopt},
        UrlCase{"userinfo_encoded", "https://a@b:c d@example.com/", "https://a%40b:c%20d@example.com/"},
        UrlCase{"dot_segments_escaped", "http://example.com/a/%2e%2E/b/%2e", "http://example.com/b/"},
        UrlCase{"query_and_fragment_sets", "http://example.com/?a='\"#`x y",
                "http://example.com/?a=%27%22#%60x%20y"},
        UrlCase{"non_special_query_keeps_quote", "foo://host/?a='", "foo://host/?a='"},
        UrlCase{"non_special_path_only", "foo:/a/../b", "foo:/b"},
        UrlCase{"non_special_empty_first_segment", "foo:/.//p", "foo:/.//p"},
        UrlCase{"file_localhost", "file://localhost/etc/hosts", "file:///etc/hosts"},
        UrlCase{"no_scheme", "example.com/path", std::nullopt},
        UrlCase{"scheme_only_digits_start", "1http://x", std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavrelo::clipboard
