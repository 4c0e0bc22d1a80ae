#include "snippet_engine/inspect/selector/pasted_element.h"

#include <sstream>

#include "snippet_engine/inspect/html_document.h"
#include "snippet_engine/inspect/text_util.h"

namespace tavrelo::inspect {

namespace {

std::string_view text_of(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

bool is_document_frame(std::string_view tag) { return tag == "html" || tag == "head" || tag == "body"; }

// Depth-first, in parse order.
xmlNode* first_content_element(xmlNode* node) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (!is_document_frame(text_of(node->name))) return node;
    if (xmlNode* inner = first_content_element(node->children)) return inner;
  }
  return nullptr;
}

std::string attribute_value(xmlNode* element, xmlAttr* attribute) {
  XmlCharPtr value(xmlNodeListGetString(element->doc, attribute->children, 1));
  return std::string(text_of(value.get()));
}

std::string build_selector(xmlNode* element) {
  std::string tag(text_of(element->name));
  std::string attributes;
  std::string classes;
  for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
    const std::string_view name = text_of(attribute->name);
    const std::string value = attribute_value(element, attribute);
    if (name == "id") return "#" + value;
    if (name == "class") {
      std::istringstream words(value);
      for (std::string word; words >> word;) classes += "." + word;
    } else if (name != "style") {
      attributes += "[" + std::string(name) + "=\"" + replace_all(value, "\"", "\\\"") + "\"]";
    }
  }
  return tag + attributes + classes;
}

}  // namespace

std::optional<std::string> selector_from_pasted_element(std::string_view text) {
  if (!text.starts_with('<') || text.find('>') == std::string_view::npos) return std::nullopt;
  XmlDocPtr fragment = parse_html(text);
  if (!fragment) return std::nullopt;
  xmlNode* element = first_content_element(xmlDocGetRootElement(fragment.get()));
  if (element == nullptr) return std::nullopt;
  return build_selector(element);
}

}  // namespace tavrelo::inspect
