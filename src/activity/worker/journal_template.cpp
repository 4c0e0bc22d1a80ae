#include "activity/worker/journal_template.h"

namespace tavrelo::activity {
namespace {

constexpr std::string_view kTemplateTime = "2026-06-03T00:00:00Z";

std::string layout(const Json& value, bool padded);

std::string layout_members(const Json& object) {
  std::string text;
  for (const auto& [key, member] : object.items()) {
    if (!text.empty()) text += ", ";
    text += Json(key).dump() + ": " + layout(member, false);
  }
  return text;
}

std::string layout(const Json& value, bool padded) {
  if (value.is_object()) {
    return padded ? "{ " + layout_members(value) + " }" : "{" + layout_members(value) + "}";
  }
  if (value.is_array()) {
    std::string text;
    for (const auto& item : value) {
      if (!text.empty()) text += ", ";
      text += layout(item, false);
    }
    return "[" + text + "]";
  }
  return value.dump();
}

}  // namespace

Json dummy_evidence_link() {
  return {{"claim_id", "dummy"},       {"source_type", "raw_tracker"},     {"source_key", "summary"},
          {"source_value", "summary"}, {"timestamp_start", kTemplateTime}, {"timestamp_end", kTemplateTime},
          {"confidence", 0.9},         {"privacy_level", "safe"}};
}

Json journal_template() {
  const Json one_item = Json::array({"List item 1"});
  return {{"date", kTemplateDate},
          {"truth_score", kTemplateTruthScore},
          {"dominant_state", kTemplateDominantState},
          {"what_i_did", one_item},
          {"what_moved_forward", one_item},
          {"what_blocked_me", Json::array()},
          {"what_i_left_unfinished", Json::array()},
          {"what_to_continue_tomorrow", Json::array()},
          {"evidence_links", Json::array({dummy_evidence_link()})},
          {"missing_context_warnings", Json::array()}};
}

std::string journal_template_text() {
  return layout(journal_template(), true);
}

}  // namespace tavrelo::activity
