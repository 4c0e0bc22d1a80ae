#pragma once

#include <string>
#include <string_view>

#include "utils/json.h"

// The journal template the conversion request shows the model, and whose values fill in what a
// reply leaves out.
namespace tavrelo::activity {

inline constexpr std::string_view kTemplateDate = "2026-06-03";
inline constexpr int kTemplateTruthScore = 85;
inline constexpr std::string_view kTemplateDominantState = "deep_work";

// The evidence link the model is told to keep as shown.
Json dummy_evidence_link();

// The template object with its ten members in order.
Json journal_template();

// The template as the instruction writes it: "{ " and " }" around the members, ", " between
// members and list items, ": " after keys, nested objects without inner padding.
std::string journal_template_text();

}  // namespace tavrelo::activity
