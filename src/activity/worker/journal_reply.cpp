#include "activity/worker/journal_reply.h"

#include <array>

#include "activity/worker/journal_template.h"
#include "activity/worker/unicode_words.h"
#include "utils/json_reader.h"
#include "utils/utf8.h"

namespace tavrelo::activity {
namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kJsonFence = "```json";
constexpr unsigned kMaxTruthScore = 100;
constexpr std::array<std::string_view, 5> kFirstPersonWords = {"aku", "saya", "i", "me", "my"};

std::array<const std::vector<std::string>*, 5> narrative_lists(const StructuredJournal& journal) {
  return {&journal.what_i_did, &journal.what_moved_forward, &journal.what_blocked_me,
          &journal.what_i_left_unfinished, &journal.what_to_continue_tomorrow};
}

bool is_first_person_word(std::string_view word) {
  for (const auto candidate : kFirstPersonWords) {
    if (word == candidate) return true;
  }
  return false;
}

}  // namespace

std::string unfence_model_reply(std::string_view content) {
  std::string_view text = utf8::trim_white_space(content);
  if (text.starts_with(kJsonFence)) {
    text.remove_prefix(kJsonFence.size());
  } else if (text.starts_with(kFence)) {
    text.remove_prefix(kFence.size());
  }
  if (text.ends_with(kFence)) text.remove_suffix(kFence.size());
  return std::string(utf8::trim_white_space(text));
}

void repair_journal_value(Json& value) {
  if (!value.is_object()) return;
  for (const char* list : {"what_i_did", "what_moved_forward", "what_blocked_me", "what_i_left_unfinished",
                           "what_to_continue_tomorrow", "missing_context_warnings"}) {
    if (!value.contains(list)) value[list] = Json::array();
  }
  const auto links = value.find("evidence_links");
  if (links == value.end() || (links->is_array() && links->empty())) {
    value["evidence_links"] = Json::array({dummy_evidence_link()});
  }
  if (!value.contains("date")) value["date"] = kTemplateDate;
  if (!value.contains("truth_score")) value["truth_score"] = kTemplateTruthScore;
  if (!value.contains("dominant_state")) value["dominant_state"] = kTemplateDominantState;
}

bool has_narrative_items(const StructuredJournal& journal) {
  for (const auto* list : narrative_lists(journal)) {
    if (!list->empty()) return true;
  }
  return false;
}

bool mentions_first_person(const std::vector<std::string>& texts) {
  for (const auto& text : texts) {
    const std::string lowered = lower_case(text);
    for (const auto word : ascii_letter_words(lowered)) {
      if (is_first_person_word(word)) return true;
    }
  }
  return false;
}

bool passes_journal_checks(const StructuredJournal& journal) {
  if (journal.truth_score > kMaxTruthScore) return false;
  if (!has_narrative_items(journal)) return true;
  if (journal.evidence_links.empty()) return false;
  for (const auto* list : narrative_lists(journal)) {
    if (mentions_first_person(*list)) return true;
  }
  return false;
}

std::optional<StructuredJournal> accept_journal_reply(std::string_view content) {
  auto parsed = json::parse(unfence_model_reply(content));
  if (!parsed) return std::nullopt;
  Json value = std::move(parsed).value();
  repair_journal_value(value);
  auto journal = json::read_value<StructuredJournal>(value);
  if (!journal || !passes_journal_checks(*journal)) return std::nullopt;
  return std::move(journal).value();
}

}  // namespace tavrelo::activity
