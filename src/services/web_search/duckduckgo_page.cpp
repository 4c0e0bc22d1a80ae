#include "services/web_search/duckduckgo_page.h"

#include "clipboard/links/form_encoding.h"
#include "clipboard/links/web_url.h"
#include "services/web_search/search_text.h"
#include "snippet_engine/inspect/html_document.h"
#include "snippet_engine/inspect/libxml_errors.h"
#include "snippet_engine/inspect/selector/css_to_xpath.h"

namespace tavrelo::web_search {

namespace {

constexpr std::string_view kContainerSelector = ".result, .web-result, .results_links";
constexpr std::string_view kTitleSelector = ".result__title, .result__a, h2 a";
constexpr std::string_view kSnippetSelector = ".result__snippet, .result__snippet a";
constexpr std::string_view kLinkSelector = ".result__url, .result__a";
// Redirect links are protocol-relative or root-relative on the site itself.
constexpr std::string_view kSiteOrigin = "https://duckduckgo.com";
constexpr std::string_view kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36";
constexpr std::string_view kAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// A compiled selector, or null when it does not translate or compile: such a query finds nothing.
// Inner queries want only their first match: asking for it lets the XPath engine stop there.
inspect::XPathCompPtr compile(std::string_view selector, bool relative) {
  auto xpath = relative ? inspect::css_to_relative_xpath(selector) : inspect::css_to_xpath(selector);
  if (!xpath) return nullptr;
  if (relative) *xpath = "(" + *xpath + ")[1]";
  const inspect::LibxmlErrorsToLog errors_to_log;
  return inspect::XPathCompPtr(xmlXPathCompile(reinterpret_cast<const xmlChar*>(xpath->c_str())));
}

void collect_text(const xmlNode* node, std::string& out, bool& first) {
  for (; node != nullptr; node = node->next) {
    if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content != nullptr) {
      if (!first) out.push_back(' ');
      out += reinterpret_cast<const char*>(node->content);
      first = false;
    } else if (node->type == XML_ELEMENT_NODE) {
      collect_text(node->children, out, first);
    }
  }
}

// The text nodes below the element, joined with single spaces.
std::string joined_text(const xmlNode* element) {
  std::string out;
  bool first = true;
  if (element != nullptr) collect_text(element->children, out, first);
  return out;
}

std::optional<std::string> href_of(xmlNode* element) {
  if (element == nullptr) return std::nullopt;
  inspect::XmlCharPtr href(xmlGetProp(element, BAD_CAST "href"));
  if (!href) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(href.get()));
}

// The three inner queries, evaluated with one XPath context moved from container to container.
class ResultQueries {
 public:
  explicit ResultQueries(xmlDoc* document) : context_(xmlXPathNewContext(document)) {}

  xmlNode* title(xmlNode* container) const { return first(container, title_); }
  xmlNode* snippet(xmlNode* container) const { return first(container, snippet_); }
  xmlNode* link(xmlNode* container) const { return first(container, link_); }

 private:
  xmlNode* first(xmlNode* container, const inspect::XPathCompPtr& query) const {
    if (!query || !context_) return nullptr;
    context_->node = container;
    inspect::XPathObjectPtr result(xmlXPathCompiledEval(query.get(), context_.get()));
    if (!result || result->type != XPATH_NODESET || xmlXPathNodeSetIsEmpty(result->nodesetval))
      return nullptr;
    return xmlXPathNodeSetItem(result->nodesetval, 0);
  }

  inspect::XPathContextPtr context_;
  inspect::XPathCompPtr title_ = compile(kTitleSelector, true);
  inspect::XPathCompPtr snippet_ = compile(kSnippetSelector, true);
  inspect::XPathCompPtr link_ = compile(kLinkSelector, true);
};

}  // namespace

std::optional<std::string> duckduckgo_target(std::string_view href) {
  if (href.find("uddg=") != std::string_view::npos) {
    const auto url = clipboard::parse_web_url(std::string(kSiteOrigin) + std::string(href));
    if (!url || !url->query) return std::nullopt;
    for (auto& [name, value] : clipboard::parse_form(*url->query))
      if (name == "uddg") return std::move(value);
    return std::nullopt;
  }
  if (href.starts_with("http")) return std::string(href);
  return std::nullopt;
}

std::vector<WebSearchResult> parse_duckduckgo_page(std::string_view html, std::size_t count) {
  std::vector<WebSearchResult> results;
  const auto containers_query = compile(kContainerSelector, false);
  if (!containers_query) return results;
  const inspect::XmlDocPtr document = inspect::parse_html(html);
  if (!document) return results;
  const auto containers =
      inspect::all_matches(reinterpret_cast<xmlNode*>(document.get()), containers_query.get());
  const inspect::LibxmlErrorsToLog errors_to_log;
  const ResultQueries queries(document.get());
  for (xmlNode* container : containers) {
    if (results.size() >= count) break;
    std::string title = clean_search_text(joined_text(queries.title(container)));
    const auto href = href_of(queries.link(container));
    const auto link = href ? duckduckgo_target(*href) : std::nullopt;
    if (title.empty() || !link || link->empty()) continue;
    results.push_back({std::move(title), *link, clean_search_text(joined_text(queries.snippet(container))),
                       extract_domain(*link), std::nullopt});
  }
  return results;
}

SearchOutcome search_duckduckgo(const ProviderCall& call) {
  http::Request request{.method = "POST",
                        .url = join_path(call.endpoints.duckduckgo, "/html/"),
                        .headers = {{"User-Agent", std::string(kUserAgent)},
                                    {"Accept", std::string(kAccept)},
                                    {"Content-Type", "application/x-www-form-urlencoded"}},
                        .body = clipboard::form_encode({{"q", call.query}, {"b", ""}})};
  TAVRELO_ASSIGN_OR_RETURN(auto response,
                           send_provider_request(std::move(request), call, "DuckDuckGo request failed: "));
  if (auto failed = status_error(response, "DuckDuckGo returned status HTTP ")) return *failed;
  return parse_duckduckgo_page(response.body, call.count);
}

}  // namespace tavrelo::web_search
