#include "activity/model/activity_records.h"

#include "utils/rfc3339.h"

namespace tavrelo::json {

Result<Clock::WallTime> Decoder<Clock::WallTime>::decode(Reader& reader) {
  const Token& token = reader.next();
  if (token.kind != Token::Kind::String) return reader.invalid_type(token, expected());
  auto time = parse_rfc3339(token.text);
  if (!time) return reader.fail(time.error_text(), token);
  return *time;
}

Json Encoder<Clock::WallTime>::encode(Clock::WallTime time) {
  return Json(format_rfc3339(time, SecondFraction::Shortest, UtcOffset::Zulu));
}

Json Encoder<activity::EvidenceLink>::encode(const activity::EvidenceLink& link) {
  Json object = Json::object();
  object["claim_id"] = link.claim_id;
  object["source_type"] = write_value(link.source_type);
  object["source_key"] = link.source_key;
  object["source_value"] = link.source_value;
  object["timestamp_start"] = write_value(link.timestamp_start);
  object["timestamp_end"] = write_value(link.timestamp_end);
  object["confidence"] = float32_number(link.confidence);
  object["privacy_level"] = write_value(link.privacy_level);
  return object;
}

}  // namespace tavrelo::json

namespace tavrelo::activity {
namespace {

template <json::JsonEnum E>
Result<E> word_column(const database::Statement& row, int column) {
  const std::string text = row.column_text(column);
  if (auto value = json::variant_from_name<E>(text)) return *value;
  return Error("unknown " + std::string(json::EnumTraits<E>::name) + " `" + text + "`");
}

Result<Clock::WallTime> time_column(const database::Statement& row, int column) {
  return parse_rfc3339(row.column_text(column));
}

}  // namespace

std::string_view focus_session_display_name(FocusSessionType type) {
  switch (type) {
    case FocusSessionType::DeepWork:
      return "DeepWork";
    case FocusSessionType::Distracted:
      return "Distracted";
    case FocusSessionType::MeetingHeavy:
      return "MeetingHeavy";
    case FocusSessionType::LightWork:
      return "LightWork";
    case FocusSessionType::Recovery:
      return "Recovery";
  }
  return {};
}

Result<RawActivityEvent> raw_event_from_row(const database::Statement& row) {
  RawActivityEvent event;
  TAVRELO_ASSIGN_OR_RETURN(event.timestamp_start, time_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(event.timestamp_end, time_column(row, 1));
  event.app_name = row.column_text(2);
  event.window_title = row.column_optional_text(3);
  event.tab_title = row.column_optional_text(4);
  event.browser_domain = row.column_optional_text(5);
  event.active_file_title = row.column_optional_text(6);
  event.event_type = row.column_text(7);
  event.event_value = row.column_optional_text(8);
  TAVRELO_ASSIGN_OR_RETURN(event.privacy_level, word_column<PrivacyLevel>(row, 9));
  TAVRELO_ASSIGN_OR_RETURN(event.created_at, time_column(row, 10));
  return event;
}

Result<DerivedSession> derived_session_from_row(const database::Statement& row) {
  DerivedSession session;
  TAVRELO_ASSIGN_OR_RETURN(session.session_start, time_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(session.session_end, time_column(row, 1));
  TAVRELO_ASSIGN_OR_RETURN(session.focus_session_type, word_column<FocusSessionType>(row, 2));
  session.project_tag = row.column_optional_text(3);
  session.topic_cluster = row.column_optional_text(4);
  session.context_switch_count = static_cast<std::int32_t>(row.column_int64(5));
  session.output_counter = static_cast<std::int32_t>(row.column_int64(6));
  session.blocker_signal = row.column_optional_text(7);
  session.evidence_density_score = static_cast<float>(row.column_double(8));
  return session;
}

Result<ProcessingQueueEntry> queue_entry_from_row(const database::Statement& row) {
  ProcessingQueueEntry entry;
  entry.screenshot_ref_hash = row.column_text(0);
  entry.encrypted_file_path = row.column_optional_text(1);
  TAVRELO_ASSIGN_OR_RETURN(entry.status, word_column<QueueStatus>(row, 2));
  entry.retry_count = static_cast<std::int32_t>(row.column_int64(3));
  entry.last_error_code = row.column_optional_text(4);
  TAVRELO_ASSIGN_OR_RETURN(entry.created_at, time_column(row, 5));
  TAVRELO_ASSIGN_OR_RETURN(entry.updated_at, time_column(row, 6));
  TAVRELO_ASSIGN_OR_RETURN(entry.expires_at, time_column(row, 7));
  TAVRELO_ASSIGN_OR_RETURN(entry.privacy_level, word_column<PrivacyLevel>(row, 8));
  return entry;
}

std::string structured_journal_json(const StructuredJournal& journal) {
  return json::to_text(json::write_value(journal));
}

Result<StructuredJournal> read_structured_journal(std::string_view json_text) {
  return json::read_text<StructuredJournal>(json_text);
}

std::string raw_events_json(const std::vector<RawActivityEvent>& events) {
  return json::to_text(json::write_value(events));
}

}  // namespace tavrelo::activity
