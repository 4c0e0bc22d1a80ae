#include "snippet_engine/inspect/domain_selectors.h"

#include "utils/json.h"

namespace tavrelo::inspect {

DomainSelectors parse_domain_selectors(const std::optional<std::string>& stored) {
  if (!stored || stored->empty()) return {};
  const Json parsed = Json::parse(*stored, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return {};
  DomainSelectors selectors;
  for (const auto& [host, selector] : parsed.items()) {
    if (!selector.is_string()) return {};
    selectors[host] = selector.get<std::string>();
  }
  return selectors;
}

std::string serialize_domain_selectors(const DomainSelectors& selectors) {
  Json object = Json::object();
  for (const auto& [host, selector] : selectors) object[host] = selector;
  return object.dump();
}

}  // namespace tavrelo::inspect
