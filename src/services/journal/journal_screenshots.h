#pragma once

#include <string>
#include <vector>

#include "activity/screenshots/screenshot_files.h"
#include "database/connection.h"
#include "utils/clock.h"

namespace tavrelo::journal {

inline constexpr int kScreenshotsPerJournal = 3;

// Up to three of the day's queued screenshots, opened and encoded as standard base64. A failed
// query, a name that is no screenshot hash, and a missing or unreadable file give nothing.
std::vector<std::string> journal_screenshot_images(database::Connection& connection,
                                                   const activity::ScreenshotFiles& files,
                                                   Clock::WallTime start, Clock::WallTime end);

}  // namespace tavrelo::journal
