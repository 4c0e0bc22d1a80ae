#include "host/test_control/test_control_activity.h"

#include <chrono>

#include "activity/capture/capture_sample.h"
#include "activity/runtime/activity_services.h"
#include "activity/screenshots/screenshot_files.h"
#include "platform/image_codec.h"
#include "utils/clock.h"
#include "utils/rfc3339.h"
#include "utils/sha256.h"

namespace tavrelo::host {
namespace {

std::string seconds_ago(const Json& entry, std::string_view key, Clock::WallTime now) {
  return format_rfc3339(now - std::chrono::seconds{entry.value(key, std::int64_t{0})});
}

Status bind_optional(database::Statement& statement, int index, const Json& entry, std::string_view key) {
  const auto found = entry.find(key);
  if (found == entry.end() || !found->is_string()) return statement.bind_null(index);
  return statement.bind_text(index, found->get<std::string>());
}

Status seed_events(database::Connection& connection, const Json& events, Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto insert,
      connection.prepare("INSERT INTO raw_events (timestamp_start, timestamp_end, app_name, "
                         "browser_domain, active_file_title, event_type, event_value, privacy_level, "
                         "created_at) VALUES (?1, ?1, ?2, ?3, ?4, ?5, ?6, 'safe', ?1)"));
  for (const Json& event : events) {
    if (!event.is_object()) return Error("Every event must be an object");
    insert.reset();
    TAVRELO_TRY(insert.bind_text(1, seconds_ago(event, "secondsAgo", now)));
    TAVRELO_TRY(insert.bind_text(2, event.value("app", std::string("Unknown"))));
    TAVRELO_TRY(bind_optional(insert, 3, event, "domain"));
    TAVRELO_TRY(bind_optional(insert, 4, event, "fileTitle"));
    TAVRELO_TRY(insert.bind_text(5, event.value("type", std::string("active_window"))));
    TAVRELO_TRY(bind_optional(insert, 6, event, "value"));
    TAVRELO_TRY(insert.run());
  }
  return {};
}

Status seed_sessions(database::Connection& connection, const Json& sessions, Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(auto insert,
                           connection.prepare("INSERT INTO derived_sessions (id, session_start, "
                                              "session_end, focus_session_type, context_switch_count) "
                                              "VALUES (lower(hex(randomblob(16))), ?1, ?2, "
                                              "'deep_work', ?3)"));
  for (const Json& session : sessions) {
    if (!session.is_object()) return Error("Every session must be an object");
    insert.reset();
    TAVRELO_TRY(insert.bind_text(1, seconds_ago(session, "startSecondsAgo", now)));
    TAVRELO_TRY(insert.bind_text(2, seconds_ago(session, "endSecondsAgo", now)));
    TAVRELO_TRY(insert.bind_int64(3, session.value("switches", std::int64_t{0})));
    TAVRELO_TRY(insert.run());
  }
  return {};
}

// Written journals as the generation stores them; the text and its creation time come from the test.
Status seed_journals(database::Connection& connection, const Json& journals) {
  TAVRELO_ASSIGN_OR_RETURN(auto insert,
                           connection.prepare("INSERT OR REPLACE INTO journals (id, date, title, emoji, "
                                              "truth_score, dominant_state, journal_json, "
                                              "rendered_markdown, created_at, updated_at) VALUES "
                                              "(?1, ?2, ?3, ?4, 80, ?5, '{}', ?6, ?7, ?7)"));
  for (const Json& journal : journals) {
    if (!journal.is_object()) return Error("Every journal must be an object");
    insert.reset();
    TAVRELO_TRY(insert.bind_text(1, journal.value("id", std::string())));
    TAVRELO_TRY(insert.bind_text(2, journal.value("date", std::string())));
    TAVRELO_TRY(bind_optional(insert, 3, journal, "title"));
    TAVRELO_TRY(bind_optional(insert, 4, journal, "emoji"));
    TAVRELO_TRY(insert.bind_text(5, journal.value("dominantState", std::string("deep_work"))));
    TAVRELO_TRY(insert.bind_text(6, journal.value("text", std::string())));
    TAVRELO_TRY(insert.bind_text(7, journal.value("createdAt", std::string())));
    TAVRELO_TRY(insert.run());
  }
  return {};
}

// A picture of one colour per screenshot, so that each has a hash of its own.
Result<platform::Bytes> screenshot_jpeg(std::uint8_t shade) {
  platform::RgbaImage image{.width = 320, .height = 200, .pixels = {}};
  image.pixels.assign(std::size_t{image.width} * image.height * 4, shade);
  return platform::encode_jpeg(image, 80);
}

// Screenshots waiting for analysis as the capture leaves them: the sealed file and its pending row.
Status seed_screenshots(database::Connection& connection, const Json& screenshots, Clock::WallTime now) {
  if (screenshots.empty()) return {};
  TAVRELO_ASSIGN_OR_RETURN(const auto key, activity::read_stored_activity_key());
  const activity::ScreenshotFiles files(activity::activity_data_dir(), key);
  TAVRELO_ASSIGN_OR_RETURN(
      auto insert,
      connection.prepare(
          "INSERT INTO processing_queue (screenshot_ref_hash, status, retry_count, created_at, "
          "updated_at, expires_at, privacy_level) VALUES (?1, 'pending', 0, ?2, ?2, ?3, 'safe')"));
  std::uint8_t shade = 40;
  for (const Json& screenshot : screenshots) {
    if (!screenshot.is_object()) return Error("Every screenshot must be an object");
    TAVRELO_ASSIGN_OR_RETURN(const auto jpeg, screenshot_jpeg(shade));
    shade = static_cast<std::uint8_t>(shade + 30);
    const std::string hash = sha256_hex(std::span<const std::uint8_t>(jpeg));
    TAVRELO_TRY(files.write(activity::screenshot_file_name(hash), jpeg));
    const Clock::WallTime taken = now - std::chrono::seconds{screenshot.value("secondsAgo", std::int64_t{0})};
    insert.reset();
    TAVRELO_TRY(insert.bind_text(1, hash));
    TAVRELO_TRY(insert.bind_text(2, format_rfc3339(taken)));
    TAVRELO_TRY(insert.bind_text(3, format_rfc3339(taken + activity::kQueueEntryLifetime)));
    TAVRELO_TRY(insert.run());
  }
  return {};
}

}  // namespace

Status seed_activity(const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(auto database, activity::open_stored_activity_db());
  const Clock::WallTime now = process_clock().now();
  auto& connection = database.connection();
  return database::in_transaction(connection, [&]() -> Status {
    TAVRELO_TRY(seed_events(connection, arguments.value("events", Json::array()), now));
    TAVRELO_TRY(seed_sessions(connection, arguments.value("sessions", Json::array()), now));
    TAVRELO_TRY(seed_screenshots(connection, arguments.value("screenshots", Json::array()), now));
    return seed_journals(connection, arguments.value("journals", Json::array()));
  });
}

}  // namespace tavrelo::host
