#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/json_record.h"

namespace tavrelo::tasks {

// What a typed quick-add line describes.
struct NlpPreviewResult {
  std::string cleaned_title;  // the line without what was recognised, blanks collapsed
  // "%Y-%m-%d", with " %H:%M:%S" when a time was recognised (today's date for a time alone).
  std::optional<std::string> due_date;
  // The recognised fragments as typed: day word, time, priority, tags, project.
  std::vector<std::string> detected_tokens;
  std::optional<std::int64_t> priority;
  std::optional<std::vector<std::string>> tags;  // in order, repeats kept; none rather than empty
  std::optional<std::string> project_name;       // the first "@name"
};

// Reads day words ("hari ini"/"today", "besok"/"tomorrow", "lusa"/"day after tomorrow", "minggu
// depan"/"next week"; the first kind found decides), a time ("jam 9 pagi", "9am", "7 malam"; the
// first kind found decides, and an invalid time ends the search), "p1".."p4", "#tags" and an
// "@project" from the line, each removed wherever its exact text occurs. Day words count
// calendar days of the local zone from today on the process clock. Never fails.
NlpPreviewResult parse_quick_add(std::string_view input);

}  // namespace tavrelo::tasks

namespace tavrelo::json {

template <>
struct RecordTraits<tasks::NlpPreviewResult> {
  using R = tasks::NlpPreviewResult;
  static constexpr std::string_view name = "NlpPreviewResult";
  static auto fields() {
    return std::make_tuple(field("cleanedTitle", &R::cleaned_title), field("dueDate", &R::due_date),
                           field("detectedTokens", &R::detected_tokens), field("priority", &R::priority),
                           field("tags", &R::tags), field("projectName", &R::project_name));
  }
};

}  // namespace tavrelo::json
