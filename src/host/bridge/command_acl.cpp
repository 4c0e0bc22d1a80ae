#include "host/bridge/command_acl.h"

#include "webui/capabilities.h"

namespace tavrelo::host {

void CommandAcl::grant(std::string_view label, std::string_view command) {
  auto it = grants_.find(label);
  if (it == grants_.end())
    it = grants_.emplace(std::string(label), std::set<std::string, std::less<>>{}).first;
  it->second.emplace(command);
}

bool CommandAcl::allows(std::string_view label, std::string_view command) const {
  auto it = grants_.find(label);
  return it != grants_.end() && it->second.contains(command);
}

std::set<std::string, std::less<>> CommandAcl::granted(std::string_view label) const {
  auto it = grants_.find(label);
  if (it == grants_.end()) return {};
  return it->second;
}

std::string acl_refusal_text(std::string_view command) {
  return webui::acl_refusal_text(command);
}

}  // namespace tavrelo::host
