#pragma once

#include <string_view>
#include <vector>

#include "snippet_engine/inspect/libxml_handles.h"

namespace tavrelo::inspect {

// Parses UTF-8 HTML leniently: malformed markup never fails, errors are not reported, and no
// network access is made. Rows directly inside a table are put in an implied tbody, as browsers
// do. Null only when libxml2 cannot allocate.
XmlDocPtr parse_html(std::string_view html);

// The first element in document order matching the compiled XPath, or null.
xmlNode* first_match(xmlDoc* doc, xmlXPathCompExpr* expression);

// Every node the compiled XPath selects with `context` as the context node, in document order.
std::vector<xmlNode*> all_matches(xmlNode* context, xmlXPathCompExpr* expression);
// The first of them, or null.
xmlNode* first_match_below(xmlNode* context, xmlXPathCompExpr* expression);

}  // namespace tavrelo::inspect
