#include "activity/worker/reflection_storage.h"

#include <charconv>
#include <string>

#include "utils/json_record.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

// The shortest decimal of the single-precision value, so 0.9 is stored as 0.9.
double stored_confidence(float confidence) {
  char text[32];
  const auto end = std::to_chars(std::begin(text), std::end(text), confidence).ptr;
  double value = 0;
  std::from_chars(std::begin(text), end, value);
  return value;
}

Status insert_journal(database::Connection& connection, const TaggedJournal& tagged, const std::string& now) {
  const StructuredJournal& journal = tagged.journal;
  TAVRELO_ASSIGN_OR_RETURN(
      auto insert, connection.prepare("INSERT INTO journals (id, date, truth_score, dominant_state, "
                                      "journal_json, rendered_markdown, created_at, updated_at) VALUES "
                                      "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
  TAVRELO_TRY(insert.bind_text(1, tagged.id));
  TAVRELO_TRY(insert.bind_text(2, journal.date));
  TAVRELO_TRY(insert.bind_int64(3, journal.truth_score));
  TAVRELO_TRY(insert.bind_text(4, json::variant_name(journal.dominant_state)));
  TAVRELO_TRY(insert.bind_text(5, structured_journal_json(journal)));
  TAVRELO_TRY(insert.bind_text(6, "pending"));
  TAVRELO_TRY(insert.bind_text(7, now));
  TAVRELO_TRY(insert.bind_text(8, now));
  return insert.run();
}

Status insert_evidence_links(database::Connection& connection, const TaggedJournal& tagged,
                             const std::string& now) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto insert, connection.prepare("INSERT INTO evidence_links (journal_id, claim_id, source_type, "
                                      "source_key, source_value, timestamp_start, timestamp_end, "
                                      "confidence, privacy_level) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                                      "?8, ?9)"));
  for (const auto& link : tagged.journal.evidence_links) {
    insert.reset();
    TAVRELO_TRY(insert.bind_text(1, tagged.id));
    TAVRELO_TRY(insert.bind_text(2, link.claim_id));
    TAVRELO_TRY(insert.bind_text(3, json::variant_name(link.source_type)));
    TAVRELO_TRY(insert.bind_text(4, link.source_key));
    if (link.privacy_level == PrivacyLevel::Sensitive) {
      TAVRELO_TRY(insert.bind_null(5));
    } else {
      TAVRELO_TRY(insert.bind_text(5, link.source_value));
    }
    TAVRELO_TRY(insert.bind_text(6, now));
    TAVRELO_TRY(insert.bind_text(7, now));
    TAVRELO_TRY(insert.bind_double(8, stored_confidence(link.confidence)));
    TAVRELO_TRY(insert.bind_text(9, json::variant_name(link.privacy_level)));
    TAVRELO_TRY(insert.run());
  }
  return {};
}

}  // namespace

Status store_reflection_journal(database::Connection& connection, const TaggedJournal& tagged,
                                Clock::WallTime now) {
  const std::string stamp = format_rfc3339(now);
  TAVRELO_TRY(insert_journal(connection, tagged, stamp));
  return insert_evidence_links(connection, tagged, stamp);
}

}  // namespace tavrelo::activity
