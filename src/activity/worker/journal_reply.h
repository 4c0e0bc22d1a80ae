#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activity/model/activity_records.h"
#include "utils/json.h"

// Turning the model's JSON reply into an accepted reflection journal: unwrap, repair the members
// the model left out, read strictly, then check.
namespace tavrelo::activity {

// The reply without surrounding white space and without one opening fence ("```json" or "```")
// and one closing "```".
std::string unfence_model_reply(std::string_view content);

// Fills the members of an object that the model left out: empty lists, the template date,
// truth_score and dominant_state, and the dummy evidence link in place of a missing or empty
// evidence list. Present members keep their values whatever their type; no object, no change.
void repair_journal_value(Json& value);

// Some narrative list (what was done, moved forward, blocked, left unfinished, to continue) has
// an item.
bool has_narrative_items(const StructuredJournal& journal);

// Some text has a first-person word ("aku", "saya", "i", "me", "my") after Unicode lower-casing,
// words being the runs of ASCII letters.
bool mentions_first_person(const std::vector<std::string>& texts);

// A truth_score of at most 100, and narrative items only with evidence and in the first person.
bool passes_journal_checks(const StructuredJournal& journal);

// The whole path from reply content to an accepted journal; none when any step refuses it.
std::optional<StructuredJournal> accept_journal_reply(std::string_view content);

}  // namespace tavrelo::activity
