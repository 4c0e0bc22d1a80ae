#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activity/dashboard/page_data.h"
#include "database/connection.h"

namespace tavrelo::activity {

// The fields a stored journal document gives the page over `defaults`; sections become claims
// numbered by their position in the section, so an element that is no text leaves a gap.
JournalData journal_from_document(std::string_view journal_json, JournalData defaults);

// Evidence as the page may show it: a value travels only from a row marked exactly "safe".
EvidenceItem evidence_item(std::string claim_id, std::string source_key,
                           std::optional<std::string> source_value, std::string_view privacy_level,
                           double confidence);

struct JournalReading {
  JournalData journal;
  std::vector<EvidenceItem> evidence;
};

// The newest journal of `page_date` (or overall, without `day_chosen`) and its evidence; a journal
// that cannot be read keeps the defaults, evidence that cannot be read is none.
JournalReading read_page_journal(database::Connection& connection, const std::string& page_date,
                                 bool day_chosen);

}  // namespace tavrelo::activity
