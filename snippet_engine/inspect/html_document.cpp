#include "snippet_engine/inspect/html_document.h"

#include <libxml/xpathInternals.h>

#include <climits>

namespace tavrelo::inspect {

XmlDocPtr parse_html(std::string_view html) {
  constexpr int kOptions =
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_COMPACT;
  const int size = html.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(html.size());
  // An empty buffer yields no document at all; an empty page is still a document.
  if (size == 0) return XmlDocPtr(htmlReadMemory("<html></html>", 13, nullptr, "UTF-8", kOptions));
  return XmlDocPtr(htmlReadMemory(html.data(), size, nullptr, "UTF-8", kOptions));
}

xmlNode* first_match(xmlDoc* doc, xmlXPathCompExpr* expression) {
  if (doc == nullptr) return nullptr;
  XPathContextPtr context(xmlXPathNewContext(doc));
  if (!context) return nullptr;
  XPathObjectPtr result(xmlXPathCompiledEval(expression, context.get()));
  if (!result || result->type != XPATH_NODESET || xmlXPathNodeSetIsEmpty(result->nodesetval)) return nullptr;
  // A union's node set is in document order once sorted.
  xmlXPathNodeSetSort(result->nodesetval);
  return xmlXPathNodeSetItem(result->nodesetval, 0);
}

}  // namespace tavrelo::inspect
