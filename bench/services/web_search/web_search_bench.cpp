// Turning a search provider's answer into results: a results page of about 200 KB with 30
// result containers, and the cleaning of a 10 KB excerpt.
#include <benchmark/benchmark.h>

#include <string>

#include "services/web_search/duckduckgo_page.h"
#include "services/web_search/search_text.h"

namespace {

// Result containers between navigation, inline style and script blocks and hidden form fields,
// as a real results page carries them.
std::string results_page() {
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>q at DuckDuckGo</title><style>";
  page +=
      std::string(20'000, ' ') + ".result{margin:0}</style></head><body><div id=\"links\" class=\"results\">";
  for (int i = 0; i < 30; ++i) {
    const std::string n = std::to_string(i);
    page +=
        "<div class=\"result results_links results_links_deep web-result\"><div class=\"links_main "
        "links_deep "
        "result__body\"><h2 class=\"result__title\"><a rel=\"nofollow\" class=\"result__a\" "
        "href=\"//duckduckgo.com/l/?uddg=https%3A%2F%2Fwww.site" +
        n + ".example%2Fpage%3Fid%3D" + n + "&amp;rut=0123456789abcdef\">Result <b>title</b> number " + n +
        " &amp; more</a></h2><div class=\"result__extras\"><div class=\"result__extras__url\">"
        "<a class=\"result__url\" href=\"//duckduckgo.com/l/?uddg=https%3A%2F%2Fwww.site" +
        n + ".example%2F\">www.site" + n + ".example</a></div></div><a class=\"result__snippet\" href=\"#\">";
    for (int w = 0; w < 40; ++w) page += "excerpt <b>word</b> &hellip; ";
    page += "</a><div class=\"clear\"></div></div></div>";
    for (int pad = 0; pad < 26; ++pad)
      page += "<form class=\"nav\"><input type=\"hidden\" name=\"s" + std::to_string(pad) +
              "\" value=\"0123456789012345678901234567890123456789\"><span>navigation</span></form>";
  }
  page += "</div><script>" + std::string(30'000, ' ') + "var x = 1;</script></body></html>";
  return page;
}

void BM_DuckDuckGoPageToResults(benchmark::State& state) {
  const std::string page = results_page();
  std::size_t found = 0;
  for (auto _ : state) {
    auto results = tavrelo::web_search::parse_duckduckgo_page(page, 30);
    found = results.size();
    benchmark::DoNotOptimize(results);
  }
  state.SetLabel(std::to_string(page.size() / 1024) + " KB, " + std::to_string(found) + " results");
}
BENCHMARK(BM_DuckDuckGoPageToResults)->Unit(benchmark::kMillisecond);

void BM_CleanSearchText10KB(benchmark::State& state) {
  std::string text;
  while (text.size() < 10 * 1024)
    text +=
        "  <b>Tom &amp; Jerry</b>&nbsp;chase&#8217;s &quot;classic&quot; cartoon\\n&hellip; \u00e9t\u00e9 ";
  for (auto _ : state) benchmark::DoNotOptimize(tavrelo::web_search::clean_search_text(text));
  state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_CleanSearchText10KB)->Unit(benchmark::kMicrosecond);

}  // namespace
