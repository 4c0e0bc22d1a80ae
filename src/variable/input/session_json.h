#pragma once

#include "utils/json.h"
#include "variable/input/input_form_host.h"

namespace tavrelo::variable {

// The session as the form window receives it: {"session_id", "labels": [{"label", "placeholder"
// (always null), "default_value"}]}.
Json pending_session_json(const PendingInputSession& session);

}  // namespace tavrelo::variable
