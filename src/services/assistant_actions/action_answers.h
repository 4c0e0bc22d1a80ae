#pragma once

#include <string>
#include <vector>

#include "services/assistant_actions/hub_action_services.h"

// The multi-line answers of the statistics, speech and journal actions.
namespace tavrelo::assistant_actions {

std::string productivity_stats_block(const ProductivityFigures& figures);
std::string speech_stats_block(const SpeechFigures& figures);
// The newest entry, its text cut to 300 bytes; "No recorded journal entries found yet." without one.
std::string latest_journal_block(const std::vector<JournalEntryText>& entries);

}  // namespace tavrelo::assistant_actions
