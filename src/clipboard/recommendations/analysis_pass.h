#pragma once

#include <functional>

#include "database/connection.h"
#include "utils/result.h"

// One pass of the recommendation analysis: the last week's copied and typed text is grouped, and
// every group used often enough is proposed as a snippet.
namespace tavrelo::clipboard::recommendations {

inline constexpr std::string_view kMaskProposalsPreference = "ai_companion_mask_sensitive";

// How the pass reaches the database: each call is one hold of the connection's lock. The shared
// connection by default; a benchmark measures the holds.
using ConnectionWork = std::function<Status(database::Connection&)>;
using ConnectionAccess = std::function<Status(const ConnectionWork&)>;
ConnectionAccess shared_connection_access();

// The lock is held three times: for the entry query, for the snippet texts and settings, and for
// the write transaction; grouping and masking run without it.
Status run_recommendation_analysis(const ConnectionAccess& access = shared_connection_access());

}  // namespace tavrelo::clipboard::recommendations
