#pragma once

#include <string_view>

#include "snippet_engine/inspect/libxml_handles.h"

namespace tavrelo::inspect {

// Parses UTF-8 HTML leniently: malformed markup never fails, errors are not reported, and no
// network access is made. Rows directly inside a table are put in an implied tbody, as browsers
// do. Null only when libxml2 cannot allocate.
XmlDocPtr parse_html(std::string_view html);

// The first element in document order matching the compiled XPath, or null.
xmlNode* first_match(xmlDoc* doc, xmlXPathCompExpr* expression);

}  // namespace tavrelo::inspect
