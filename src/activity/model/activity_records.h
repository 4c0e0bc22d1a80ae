#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/json_record.h"
#include "utils/result.h"

// The records of activity tracking: rows of the activity database as they are read, the day
// reflection the local model writes, and their JSON forms.
namespace tavrelo::activity {

enum class PrivacyLevel { Safe, Private, Sensitive };
enum class FocusSessionType { DeepWork, Distracted, MeetingHeavy, LightWork, Recovery };
// The same five words as the focus session types.
enum class DominantState { DeepWork, Distracted, MeetingHeavy, LightWork, Recovery };
enum class EvidenceSourceType { RawTracker, DerivedTracker };
enum class QueueStatus { Pending, Processed, Failed, Skipped, Deleted };

// "DeepWork", "MeetingHeavy" …: how prompt lines name a session type.
std::string_view focus_session_display_name(FocusSessionType type);

// One row of `raw_events`.
struct RawActivityEvent {
  Clock::WallTime timestamp_start;
  Clock::WallTime timestamp_end;
  std::string app_name;
  std::optional<std::string> window_title;
  std::optional<std::string> tab_title;
  std::optional<std::string> browser_domain;
  std::optional<std::string> active_file_title;
  std::string event_type;
  std::optional<std::string> event_value;
  PrivacyLevel privacy_level = PrivacyLevel::Safe;
  Clock::WallTime created_at;

  bool operator==(const RawActivityEvent&) const = default;
};

// One row of `derived_sessions`.
struct DerivedSession {
  Clock::WallTime session_start;
  Clock::WallTime session_end;
  FocusSessionType focus_session_type = FocusSessionType::LightWork;
  std::optional<std::string> project_tag;
  std::optional<std::string> topic_cluster;
  std::int32_t context_switch_count = 0;
  std::int32_t output_counter = 0;
  std::optional<std::string> blocker_signal;
  float evidence_density_score = 0;

  bool operator==(const DerivedSession&) const = default;
};

struct EvidenceLink {
  std::string claim_id;
  EvidenceSourceType source_type = EvidenceSourceType::RawTracker;
  std::string source_key;
  std::string source_value;
  Clock::WallTime timestamp_start;
  Clock::WallTime timestamp_end;
  float confidence = 0;
  PrivacyLevel privacy_level = PrivacyLevel::Safe;

  bool operator==(const EvidenceLink&) const = default;
};

// The day reflection the local model produces, kept as `journals.journal_json`.
struct StructuredJournal {
  std::string date;
  std::uint8_t truth_score = 0;
  DominantState dominant_state = DominantState::LightWork;
  std::vector<std::string> what_i_did;
  std::vector<std::string> what_moved_forward;
  std::vector<std::string> what_blocked_me;
  std::vector<std::string> what_i_left_unfinished;
  std::vector<std::string> what_to_continue_tomorrow;
  std::vector<EvidenceLink> evidence_links;
  std::vector<std::string> missing_context_warnings;

  bool operator==(const StructuredJournal&) const = default;
};

// One row of the screenshot processing queue.
struct ProcessingQueueEntry {
  std::string screenshot_ref_hash;
  std::optional<std::string> encrypted_file_path;
  QueueStatus status = QueueStatus::Pending;
  std::int32_t retry_count = 0;
  std::optional<std::string> last_error_code;
  Clock::WallTime created_at;
  Clock::WallTime updated_at;
  Clock::WallTime expires_at;
  PrivacyLevel privacy_level = PrivacyLevel::Safe;

  bool operator==(const ProcessingQueueEntry&) const = default;
};

// Rows in the column order of their table's readers. A time that is no RFC 3339 time, or a word
// outside its set, fails the row.
Result<RawActivityEvent> raw_event_from_row(const database::Statement& row);
Result<DerivedSession> derived_session_from_row(const database::Statement& row);
Result<ProcessingQueueEntry> queue_entry_from_row(const database::Statement& row);

// Compact JSON, keys in declaration order, times in UTC ending in "Z", confidence as the shortest
// text of its single-precision value.
std::string structured_journal_json(const StructuredJournal& journal);
// Strict: every field present, each of its type; other keys ignored.
Result<StructuredJournal> read_structured_journal(std::string_view json_text);
// The events as the model is shown them: an array of eleven-key objects, without spaces.
std::string raw_events_json(const std::vector<RawActivityEvent>& events);

}  // namespace tavrelo::activity

namespace tavrelo::json {

// Times travel as RFC 3339 text and are written in UTC with "Z".
template <>
struct Decoder<Clock::WallTime> {
  static std::string expected() { return "an RFC 3339 time"; }
  static Result<Clock::WallTime> decode(Reader& reader);
};
template <>
struct Encoder<Clock::WallTime> {
  static Json encode(Clock::WallTime time);
};

template <>
struct EnumTraits<activity::PrivacyLevel> {
  using E = activity::PrivacyLevel;
  static constexpr std::string_view name = "PrivacyLevel";
  static constexpr std::array variants{Variant{E::Safe, "safe"}, Variant{E::Private, "private"},
                                       Variant{E::Sensitive, "sensitive"}};
};

template <>
struct EnumTraits<activity::FocusSessionType> {
  using E = activity::FocusSessionType;
  static constexpr std::string_view name = "FocusSessionType";
  static constexpr std::array variants{Variant{E::DeepWork, "deep_work"},
                                       Variant{E::Distracted, "distracted"},
                                       Variant{E::MeetingHeavy, "meeting_heavy"},
                                       Variant{E::LightWork, "light_work"}, Variant{E::Recovery, "recovery"}};
};

template <>
struct EnumTraits<activity::DominantState> {
  using E = activity::DominantState;
  static constexpr std::string_view name = "DominantState";
  static constexpr std::array variants{Variant{E::DeepWork, "deep_work"},
                                       Variant{E::Distracted, "distracted"},
                                       Variant{E::MeetingHeavy, "meeting_heavy"},
                                       Variant{E::LightWork, "light_work"}, Variant{E::Recovery, "recovery"}};
};

template <>
struct EnumTraits<activity::EvidenceSourceType> {
  using E = activity::EvidenceSourceType;
  static constexpr std::string_view name = "EvidenceSourceType";
  static constexpr std::array variants{Variant{E::RawTracker, "raw_tracker"},
                                       Variant{E::DerivedTracker, "derived_tracker"}};
};

template <>
struct EnumTraits<activity::QueueStatus> {
  using E = activity::QueueStatus;
  static constexpr std::string_view name = "QueueStatus";
  static constexpr std::array variants{Variant{E::Pending, "pending"}, Variant{E::Processed, "processed"},
                                       Variant{E::Failed, "failed"}, Variant{E::Skipped, "skipped"},
                                       Variant{E::Deleted, "deleted"}};
};

template <>
struct RecordTraits<activity::EvidenceLink> {
  using R = activity::EvidenceLink;
  static constexpr std::string_view name = "EvidenceLink";
  static auto fields() {
    return std::make_tuple(field("claim_id", &R::claim_id), field("source_type", &R::source_type),
                           field("source_key", &R::source_key), field("source_value", &R::source_value),
                           field("timestamp_start", &R::timestamp_start),
                           field("timestamp_end", &R::timestamp_end), field("confidence", &R::confidence),
                           field("privacy_level", &R::privacy_level));
  }
};

// Written by hand for its confidence: the generic writer would widen the float to a double.
template <>
struct Encoder<activity::EvidenceLink> {
  static Json encode(const activity::EvidenceLink& link);
};

template <>
struct RecordTraits<activity::StructuredJournal> {
  using R = activity::StructuredJournal;
  static constexpr std::string_view name = "StructuredJournal";
  static auto fields() {
    return std::make_tuple(field("date", &R::date), field("truth_score", &R::truth_score),
                           field("dominant_state", &R::dominant_state), field("what_i_did", &R::what_i_did),
                           field("what_moved_forward", &R::what_moved_forward),
                           field("what_blocked_me", &R::what_blocked_me),
                           field("what_i_left_unfinished", &R::what_i_left_unfinished),
                           field("what_to_continue_tomorrow", &R::what_to_continue_tomorrow),
                           field("evidence_links", &R::evidence_links),
                           field("missing_context_warnings", &R::missing_context_warnings));
  }
};

template <>
struct RecordTraits<activity::RawActivityEvent> {
  using R = activity::RawActivityEvent;
  static constexpr std::string_view name = "RawActivityEvent";
  static auto fields() {
    return std::make_tuple(field("timestamp_start", &R::timestamp_start),
                           field("timestamp_end", &R::timestamp_end), field("app_name", &R::app_name),
                           field("window_title", &R::window_title), field("tab_title", &R::tab_title),
                           field("browser_domain", &R::browser_domain),
                           field("active_file_title", &R::active_file_title),
                           field("event_type", &R::event_type), field("event_value", &R::event_value),
                           field("privacy_level", &R::privacy_level), field("created_at", &R::created_at));
  }
};

}  // namespace tavrelo::json
