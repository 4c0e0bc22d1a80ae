#include "snippet_engine/inspect/html_document.h"

#include <libxml/xpathInternals.h>

#include <climits>

#include "snippet_engine/inspect/libxml_errors.h"

namespace tavrelo::inspect {

namespace {

bool is_element(const xmlNode* node, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name);
}

bool is_blank_text(const xmlNode* node) {
  return node->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(node));
}

// Rows written straight inside a table get the tbody the HTML standard's parser implies, so
// selectors copied from a browser ("table > tbody > tr") match.
void wrap_bare_rows(xmlNode* table) {
  for (xmlNode* child = table->children; child != nullptr; child = child->next) {
    if (!is_element(child, "tr")) continue;
    xmlNode* body = xmlNewDocNode(table->doc, nullptr, BAD_CAST "tbody", nullptr);
    if (body == nullptr) return;
    xmlAddPrevSibling(child, body);
    while (body->next != nullptr && (is_element(body->next, "tr") || is_blank_text(body->next) ||
                                     body->next->type == XML_COMMENT_NODE)) {
      xmlNode* row = body->next;
      xmlUnlinkNode(row);
      xmlAddChild(body, row);
    }
    child = body;
  }
}

// Whether the markup has a "<tr" tag opening anywhere (any case); without one no row needs a
// tbody and the tree walk is skipped.
bool may_hold_table_rows(std::string_view html) {
  for (std::size_t at = html.find('<'); at != std::string_view::npos && at + 2 < html.size();
       at = html.find('<', at + 1)) {
    if ((html[at + 1] | 0x20) == 't' && (html[at + 2] | 0x20) == 'r') return true;
  }
  return false;
}

void add_implied_table_bodies(xmlNode* node) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (is_element(node, "table")) wrap_bare_rows(node);
    add_implied_table_bodies(node->children);
  }
}

}  // namespace

XmlDocPtr parse_html(std::string_view html) {
  constexpr int kOptions =
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_COMPACT;
  const int size = html.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(html.size());
  // An empty buffer yields no document at all; an empty page is still a document.
  XmlDocPtr document(size == 0 ? htmlReadMemory("<html></html>", 13, nullptr, "UTF-8", kOptions)
                               : htmlReadMemory(html.data(), size, nullptr, "UTF-8", kOptions));
  if (document && may_hold_table_rows(html)) add_implied_table_bodies(xmlDocGetRootElement(document.get()));
  return document;
}

xmlNode* first_match(xmlDoc* doc, xmlXPathCompExpr* expression) {
  if (doc == nullptr) return nullptr;
  // An evaluation error (none is expected of a compiled selector) goes to the log, not stderr.
  const LibxmlErrorsToLog errors_to_log;
  XPathContextPtr context(xmlXPathNewContext(doc));
  if (!context) return nullptr;
  XPathObjectPtr result(xmlXPathCompiledEval(expression, context.get()));
  if (!result || result->type != XPATH_NODESET || xmlXPathNodeSetIsEmpty(result->nodesetval)) return nullptr;
  // A union's node set is in document order once sorted.
  xmlXPathNodeSetSort(result->nodesetval);
  return xmlXPathNodeSetItem(result->nodesetval, 0);
}

std::vector<xmlNode*> all_matches(xmlNode* context, xmlXPathCompExpr* expression) {
  std::vector<xmlNode*> nodes;
  if (context == nullptr || context->doc == nullptr) return nodes;
  const LibxmlErrorsToLog errors_to_log;
  XPathContextPtr xpath(xmlXPathNewContext(context->doc));
  if (!xpath) return nodes;
  xpath->node = context;
  XPathObjectPtr result(xmlXPathCompiledEval(expression, xpath.get()));
  if (!result || result->type != XPATH_NODESET || xmlXPathNodeSetIsEmpty(result->nodesetval)) return nodes;
  xmlXPathNodeSetSort(result->nodesetval);
  const int count = xmlXPathNodeSetGetLength(result->nodesetval);
  nodes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) nodes.push_back(xmlXPathNodeSetItem(result->nodesetval, i));
  return nodes;
}

xmlNode* first_match_below(xmlNode* context, xmlXPathCompExpr* expression) {
  const auto nodes = all_matches(context, expression);
  return nodes.empty() ? nullptr : nodes.front();
}

}  // namespace tavrelo::inspect
