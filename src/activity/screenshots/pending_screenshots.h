#pragma once

#include <string>
#include <vector>

#include "activity/screenshots/screenshot_files.h"
#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::activity {

inline constexpr std::int64_t kListedPendingScreenshots = 20;

// One queued screenshot as the activity page lists it.
struct PendingScreenshotUI {
  std::string hash;
  std::string timestamp;  // when it was queued, RFC 3339 UTC
  bool operator==(const PendingScreenshotUI&) const = default;
};

// Pending rows whose time ran out before they were analysed become "deleted" and lose their
// screenshot and thumbnail files, unless a pending row still in time shows the same screen.
Status expire_pending_screenshots(database::Connection& connection, const ScreenshotFiles& files,
                                  Clock::WallTime now);

// The 20 oldest pending screenshots, oldest first; a failed read gives an empty list.
std::vector<PendingScreenshotUI> list_pending_screenshots(database::Connection& connection);

}  // namespace tavrelo::activity
