#include "services/web_search/search_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrelo::web_search {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

TEST(CleanSearchText, DropsMarkupDecodesEntitiesAndCollapsesWhiteSpace) {
  const TextCase cases[] = {
      {"", ""},
      {"  <b>Tom &amp; Jerry</b>&nbsp;&hellip;\n\n", "Tom & Jerry ..."},
      // Decoding comes after markup removal and "&amp;" goes first.
      {"a &amp;lt;b&amp;gt; c", "a <b> c"},
      {"x &lt;script&gt; y", "x <script> y"},
      {"stray > and <unclosed tag", "stray and"},
      {"&quot;q&quot; &#34;q&#34; &ldquo;q&rdquo; &#8220;q&#8221;", "\"q\" \"q\" \"q\" \"q\""},
      {"&lsquo;&rsquo;&#8216;&#8217;&#39;&apos;", "''''''"},
      {"a&#160;b &mdash; &#8212; &ndash; &#8211; &#8230;", "a b \u2014 \u2014 \u2013 \u2013 ..."},
      {"&copy; &reg; &trade;", "\u00A9 \u00AE \u2122"},
      {R"(line\nnext\ttab\rret \"q\" \'a\')", "line next tab ret \"q\" 'a'"},
      // Soft hyphens, zero-width spaces, byte-order marks and control characters vanish; tabs
      // are controls, so they join words rather than separate them.
      {"soft\u00ADhy\u200Bphen\uFEFF", "softhyphen"},
      {"a\tb\x01"
       "c\u0085d\u007F",
       "abcd"},
      {"wide\u3000space\u2003and\u00A0nbsp", "wide space and nbsp"},
      {"\n  lines\n\n  between \n", "lines between"},
      {"&unknown; stays", "&unknown; stays"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(clean_search_text(input), expected) << input;
}

TEST(ExtractDomain, HostWithoutLeadingWww) {
  const TextCase cases[] = {
      {"https://www.www.example.com/path?q=1", "example.com"},
      {"https://WWW.Example.org", "example.org"},
      {"http://news.example.net:8080/a", "news.example.net"},
      {"https://wwwx.example.com", "wwwx.example.com"},
      {"http://127.0.0.1:9/", "127.0.0.1"},
      {"not an address", ""},
      {"/relative/path", ""},
      {"mailto:someone@example.com", ""},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(extract_domain(input), expected) << input;
}

}  // namespace
}  // namespace tavrelo::web_search
