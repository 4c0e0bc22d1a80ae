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

void CommandAcl::limit_argument(std::string_view label, std::string_view command, std::string_view field,
                                std::set<std::string, std::less<>> values) {
  limits_[{std::string(label), std::string(command)}] = {std::string(field), std::move(values)};
}

Status CommandAcl::check_arguments(std::string_view label, std::string_view command,
                                   const Json& arguments) const {
  const auto limit = limits_.find(std::pair{std::string(label), std::string(command)});
  if (limit == limits_.end()) return {};
  const ArgumentLimit& allowed = limit->second;
  const Json given =
      arguments.is_object() && arguments.contains(allowed.field) ? arguments.at(allowed.field) : Json();
  if (given.is_string() && allowed.values.contains(given.get_ref<const std::string&>())) return {};
  return Error("Window " + std::string(label) + " may not call " + std::string(command) + " with " +
               allowed.field + " " + given.dump());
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
