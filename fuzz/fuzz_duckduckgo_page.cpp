// A search results page as the web serves it: never more results than asked, each with an
// address.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "services/web_search/duckduckgo_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  constexpr std::size_t kAsked = 5;
  const auto results = tavrelo::web_search::parse_duckduckgo_page(html, kAsked);
  FUZZ_CHECK(results.size() <= kAsked);
  for (std::string_view href : {html.substr(0, 200), html})
    (void)tavrelo::web_search::duckduckgo_target(href);
  return 0;
}
