// Selector conversion and extraction on a page of about 500 KB.
#include <benchmark/benchmark.h>

#include <string>

#include "snippet_engine/inspect/extract.h"
#include "snippet_engine/inspect/html_document.h"
#include "snippet_engine/inspect/selector/css_to_xpath.h"
#include "snippet_engine/inspect/selector/selector_dialects.h"

namespace {

// A shop-like page: nested sections of product cards, the wanted element near the end.
std::string large_page() {
  std::string page = "<!DOCTYPE html><html><head><title>Shop</title><style>.card{margin:0}</style></head><body><main>";
  for (int section = 0; page.size() < 500'000; ++section) {
    page += "<section class=\"grid s" + std::to_string(section) + "\"><h2>Section " + std::to_string(section) + "</h2>";
    for (int card = 0; card < 20; ++card) {
      page += "<article class=\"card\" data-sku=\"" + std::to_string(section * 100 + card) +
              "\"><h3 class=\"title\">Product name " + std::to_string(card) +
              "</h3><p class=\"price\">" + std::to_string(card) + ".99 EUR</p><a href=\"/p/" +
              std::to_string(card) + "\">Details</a></article>";
    }
    page += "</section>";
  }
  page += "<div id=\"total\"><span class=\"amount sale\">1234 EUR</span></div></main></body></html>";
  return page;
}

const std::string& page() {
  static const std::string text = large_page();
  return text;
}

void BM_ExtractLastElementByCss(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tavrelo::inspect::extract_inspect_content(page(), "main > #total span.amount.sale"));
  state.SetLabel(std::to_string(page().size() / 1024) + " KB");
}
BENCHMARK(BM_ExtractLastElementByCss)->Unit(benchmark::kMillisecond);

void BM_ExtractStructuralSelector(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(tavrelo::inspect::extract_inspect_content(
        page(), "section:nth-of-type(40) article:nth-child(odd) + article p.price, #missing"));
}
BENCHMARK(BM_ExtractStructuralSelector)->Unit(benchmark::kMillisecond);

void BM_ExtractXPathDialect(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(tavrelo::inspect::extract_inspect_content(page(), "//*[@id='total']/span[1]"));
}
BENCHMARK(BM_ExtractXPathDialect)->Unit(benchmark::kMillisecond);

// The share of the HTML parse in the extraction figures.
void BM_ParseOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tavrelo::inspect::parse_html(page()));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_ConvertSelector(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(tavrelo::inspect::css_to_xpath(tavrelo::inspect::to_css_selector(
        "document.querySelector('main > section.grid:nth-of-type(2n+1) article[data-sku^=\"1\"] p.price')")));
}
BENCHMARK(BM_ConvertSelector)->Unit(benchmark::kMicrosecond);

}  // namespace
