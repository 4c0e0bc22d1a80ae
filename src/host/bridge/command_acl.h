#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace tavrelo::host {

// Which commands the page of each window may call, by window label. Everything not granted is
// refused, including every command of a label the table does not name.
class CommandAcl {
 public:
  void grant(std::string_view label, std::string_view command);
  template <typename Commands>
  void grant_all(std::string_view label, const Commands& commands) {
    for (const auto& command : commands) grant(label, command);
  }

  bool allows(std::string_view label, std::string_view command) const;
  // The commands granted to `label`, sorted.
  std::set<std::string, std::less<>> granted(std::string_view label) const;

 private:
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> grants_;
};

// "Command {name} not allowed by ACL": the refusal a page receives.
std::string acl_refusal_text(std::string_view command);

}  // namespace tavrelo::host
