#include "snippet_engine/inspect/extract.h"

#include "snippet_engine/inspect/html_document.h"
#include "snippet_engine/inspect/libxml_errors.h"
#include "snippet_engine/inspect/selector/css_to_xpath.h"
#include "snippet_engine/inspect/selector/selector_dialects.h"
#include "snippet_engine/inspect/text_util.h"
#include "utils/utf8.h"

namespace tavrelo::inspect {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

Result<XPathCompPtr> compile_selector(std::string_view selector) {
  TAVRELO_ASSIGN_OR_RETURN(std::string xpath, css_to_xpath(to_css_selector(selector)));
  // Only the first match in document order is wanted; asking for it lets the XPath engine stop
  // there instead of collecting every match.
  xpath = "(" + xpath + ")[1]";
  // A selector the translation let through may still fail here; the answer says so, not stderr.
  const LibxmlErrorsToLog errors_to_log;
  XPathCompPtr compiled(xmlXPathCompile(reinterpret_cast<const xmlChar*>(xpath.c_str())));
  if (!compiled) return Error("selector could not be compiled");
  return compiled;
}

std::string element_text(xmlNode* element) {
  XmlCharPtr content(xmlNodeGetContent(element));
  if (!content) return {};
  const std::string_view all = trim_unicode(reinterpret_cast<const char*>(content.get()));
  return std::string(utf8::first_chars(all, kMaxInspectChars));
}

}  // namespace

std::string extract_error_text(const InspectExtractError& error) {
  return std::visit(
      Overloaded{
          [](const NoSelector&) { return std::string("[Inspect: No selector configured]"); },
          [](const InvalidSelector& e) { return "[Inspect: Invalid CSS selector]  (" + e.detail + ")"; },
          [](const NoMatch&) { return std::string("[Inspect: No matching element found]"); },
      },
      error);
}

ExtractResult extract_inspect_content(std::string_view html, std::string_view selector) {
  auto compiled = compile_selector(selector);
  if (!compiled) return {InvalidSelector{compiled.error_text()}};
  XmlDocPtr document = parse_html(html);
  xmlNode* element = first_match(document.get(), compiled->get());
  if (element == nullptr) return {NoMatch{}};
  return {element_text(element)};
}

}  // namespace tavrelo::inspect
