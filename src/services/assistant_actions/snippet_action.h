#pragma once

#include <string>

#include "services/assistant_actions/hub_action_services.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::assistant_actions {

// The snippet a card's payload describes, defaults filled in; `group_uuid` still holds the
// payload's group reference (a uuid or a name) until it is resolved.
ProposedSnippet proposed_snippet_from(const Json& payload);

// Creates the proposed snippet, AI-generated, in the group the payload names when one matches by
// uuid or by name ignoring ASCII case (no match or an unreadable group list: no group); on success
// the pages and caches are told and the answer names the keyword and the new uuid.
Result<std::string> create_proposed_snippet(const HubActionServices& services, const Json& payload);

}  // namespace tavrelo::assistant_actions
