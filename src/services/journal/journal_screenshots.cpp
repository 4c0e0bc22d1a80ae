#include "services/journal/journal_screenshots.h"

#include "utils/rfc3339.h"

namespace tavrelo::journal {
namespace {

std::vector<std::string> screenshot_hashes(database::Connection& connection, Clock::WallTime start,
                                           Clock::WallTime end) {
  auto query = connection.prepare(
      "SELECT screenshot_ref_hash FROM processing_queue WHERE created_at >= ?1 AND created_at < ?2 LIMIT ?3");
  if (!query || !query->bind_text(1, format_rfc3339(start)).ok() ||
      !query->bind_text(2, format_rfc3339(end)).ok() || !query->bind_int64(3, kScreenshotsPerJournal).ok())
    return {};
  std::vector<std::string> hashes;
  for (;;) {
    const auto has_row = query->step();
    if (!has_row) return {};
    if (!*has_row) return hashes;
    hashes.push_back(query->column_text(0));
  }
}

}  // namespace

std::vector<std::string> journal_screenshot_images(database::Connection& connection,
                                                   const activity::ScreenshotFiles& files,
                                                   Clock::WallTime start, Clock::WallTime end) {
  return activity::screenshots_as_base64(files, screenshot_hashes(connection, start, end));
}

}  // namespace tavrelo::journal
