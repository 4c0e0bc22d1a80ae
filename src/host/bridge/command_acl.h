#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "utils/json.h"
#include "utils/result.h"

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

  // From now on `command` called by `label` must carry, in `field`, one of `values` (a text).
  void limit_argument(std::string_view label, std::string_view command, std::string_view field,
                      std::set<std::string, std::less<>> values);

  bool allows(std::string_view label, std::string_view command) const;
  // Whether the arguments of an allowed call keep within the limits set for it: "Window {label}
  // may not call {command} with {field} {value as JSON}" otherwise.
  Status check_arguments(std::string_view label, std::string_view command, const Json& arguments) const;
  // The commands granted to `label`, sorted.
  std::set<std::string, std::less<>> granted(std::string_view label) const;

 private:
  struct ArgumentLimit {
    std::string field;
    std::set<std::string, std::less<>> values;
  };

  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> grants_;
  // By label, then command.
  std::map<std::pair<std::string, std::string>, ArgumentLimit, std::less<>> limits_;
};

// "Command {name} not allowed by ACL": the refusal a page receives.
std::string acl_refusal_text(std::string_view command);

}  // namespace tavrelo::host
