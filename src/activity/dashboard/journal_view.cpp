#include "activity/dashboard/journal_view.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

#include "utils/ascii.h"
#include "utils/json.h"

namespace tavrelo::activity {
namespace {

constexpr std::array<std::string_view, 5> kSections{"what_i_did", "what_moved_forward", "what_blocked_me",
                                                    "what_i_left_unfinished", "what_to_continue_tomorrow"};

void add_claims(const Json& document, std::string_view section, std::vector<JournalClaim>& claims) {
  const auto found = document.find(section);
  if (found == document.end() || !found->is_array()) return;
  for (std::size_t position = 0; position < found->size(); ++position) {
    const Json& element = (*found)[position];
    if (!element.is_string()) continue;
    claims.push_back(
        JournalClaim{std::string(section) + "-" + std::to_string(position), element.get<std::string>()});
  }
}

double confidence_column(const database::Statement& row, int column) {
  switch (row.column_type(column)) {
    case SQLITE_INTEGER:
      return static_cast<double>(row.column_int64(column));
    case SQLITE_FLOAT:
      return row.column_double(column);
    default:
      return 0.0;
  }
}

std::vector<EvidenceItem> read_evidence(database::Connection& connection, const std::string& journal_id) {
  std::vector<EvidenceItem> evidence;
  auto query = connection.prepare(
      "SELECT claim_id, source_key, source_value, privacy_level, confidence FROM evidence_links WHERE "
      "journal_id "
      "= ?1");
  if (!query || !query->bind_text(1, journal_id).ok()) return {};
  for (;;) {
    const auto row = query->step();
    if (!row) return {};
    if (!*row) return evidence;
    evidence.push_back(evidence_item(query->column_text(0), query->column_text(1),
                                     query->column_optional_text(2), query->column_text(3),
                                     confidence_column(*query, 4)));
  }
}

}  // namespace

JournalData journal_from_document(std::string_view journal_json, JournalData journal) {
  const Json document = Json::parse(journal_json, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) return journal;
  if (const auto date = document.find("date"); date != document.end() && date->is_string()) {
    journal.date = date->get<std::string>();
  }
  if (const auto score = document.find("truth_score");
      score != document.end() && score->is_number_unsigned()) {
    journal.truth_score = static_cast<std::uint8_t>(score->get<std::uint64_t>());
  }
  if (const auto state = document.find("dominant_state"); state != document.end() && state->is_string()) {
    journal.dominant_state = state->get<std::string>();
  }
  for (const std::string_view section : kSections) add_claims(document, section, journal.claims);
  return journal;
}

EvidenceItem evidence_item(std::string claim_id, std::string source_key,
                           std::optional<std::string> source_value, std::string_view privacy_level,
                           double confidence) {
  const bool safe = privacy_level == "safe";
  const float narrowed = static_cast<float>(confidence);
  return EvidenceItem{
      .claim_id = std::move(claim_id),
      .source_key = std::move(source_key),
      .display_value = safe ? source_value.value_or("") : "",
      .privacy_level = ascii::trim(privacy_level).empty() ? "unknown" : std::string(privacy_level),
      .visibility = safe ? "visible" : "hidden_sensitive",
      .confidence = narrowed > 1.0F ? 1.0F : (narrowed >= 0.0F ? narrowed : 0.0F),
  };
}

JournalReading read_page_journal(database::Connection& connection, const std::string& page_date,
                                 bool day_chosen) {
  JournalReading reading;
  reading.journal.date = page_date;
  auto query =
      day_chosen
          ? connection.prepare(
                "SELECT id, journal_json FROM journals WHERE date = ?1 ORDER BY created_at DESC LIMIT 1")
          : connection.prepare("SELECT id, journal_json FROM journals ORDER BY created_at DESC LIMIT 1");
  if (!query) return reading;
  if (day_chosen && !query->bind_text(1, page_date).ok()) return reading;
  const auto row = query->step();
  if (!row || !*row) return reading;
  reading.journal = journal_from_document(query->column_text(1), std::move(reading.journal));
  reading.evidence = read_evidence(connection, query->column_text(0));
  return reading;
}

}  // namespace tavrelo::activity
