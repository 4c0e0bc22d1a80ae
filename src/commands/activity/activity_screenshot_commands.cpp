#include "commands/activity/activity_screenshot_commands.h"

#include "activity/runtime/activity_services.h"
#include "activity/screenshots/pending_screenshots.h"
#include "activity/screenshots/thumbnails.h"
#include "activity/store/activity_database.h"
#include "utils/json_record.h"
#include "utils/log.h"

namespace tavrelo::json {

template <>
struct RecordTraits<activity::PendingScreenshotUI> {
  using R = activity::PendingScreenshotUI;
  static constexpr std::string_view name = "PendingScreenshotUI";
  static auto fields() { return std::make_tuple(field("hash", &R::hash), field("timestamp", &R::timestamp)); }
};

}  // namespace tavrelo::json

namespace tavrelo::commands {

namespace {

constexpr std::string_view kLogTarget = "tavrelo_lib::commands::activity";

Result<Json> get_pending_screenshots(const CommandCall&) {
  const auto data_dir = activity::activity_data_dir();
  TAVRELO_ASSIGN_OR_RETURN(const auto path, activity::activity_db_path(data_dir));
  TAVRELO_ASSIGN_OR_RETURN(const activity::ActivityKey key, activity::read_stored_activity_key());
  TAVRELO_ASSIGN_OR_RETURN(auto db, activity::open_activity_db(path, key));
  const activity::ScreenshotFiles files(data_dir, key);
  if (auto expired = activity::expire_pending_screenshots(db.connection(), files, process_clock().now());
      !expired)
    log::warn(kLogTarget, "Failed to expire pending screenshots: " + expired.error_text());
  return json::write_value(activity::list_pending_screenshots(db.connection()));
}

Result<Json> get_screenshot_thumbnail(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string hash, call.args.required<std::string>("hash"));
  // Without a data folder the key's read answers "ACTIVITY_DATA_DIR_MISSING".
  TAVRELO_ASSIGN_OR_RETURN(const activity::ActivityKey key, activity::read_stored_activity_key());
  const activity::ScreenshotFiles files(activity::activity_data_dir(), key);
  TAVRELO_ASSIGN_OR_RETURN(const auto thumbnail, activity::make_screenshot_thumbnail(files, hash));
  return Json(thumbnail.string());
}

}  // namespace

void register_activity_screenshot_commands(CommandRegistry& registry) {
  registry.add("get_pending_screenshots", get_pending_screenshots);
  registry.add("get_screenshot_thumbnail", get_screenshot_thumbnail);
}

}  // namespace tavrelo::commands
