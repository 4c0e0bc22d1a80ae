#pragma once

#include <map>
#include <optional>
#include <string>

namespace tavrelo::inspect {

// Host name -> default selector, as stored in the preference "inspect_domain_selectors".
using DomainSelectors = std::map<std::string, std::string>;

// The stored text as a map; absent, empty, not JSON or not an object of strings: an empty map.
DomainSelectors parse_domain_selectors(const std::optional<std::string>& stored);
std::string serialize_domain_selectors(const DomainSelectors& selectors);

}  // namespace tavrelo::inspect
