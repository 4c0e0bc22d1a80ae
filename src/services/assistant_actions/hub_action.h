#pragma once

#include <string>
#include <string_view>

#include "services/assistant_actions/hub_action_services.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::assistant_actions {

// One action card the user applied: the domain (compared exactly), the action within it, and the
// proposal's parameters.
struct HubActionRequest {
  std::string_view domain;
  std::string_view action;
  const Json& payload;
};

// Runs the operation the card names and answers one line (or block) for the page's notice, or
// the error text. Domains the table does not know succeed without effect.
Result<std::string> execute_hub_action(const HubActionServices& services, const HubActionRequest& request);

// "{subsystem} is not available in this build": the reason an action of a subsystem this build
// lacks gives in its error form.
std::string unavailable_in_this_build(std::string_view subsystem);

}  // namespace tavrelo::assistant_actions
