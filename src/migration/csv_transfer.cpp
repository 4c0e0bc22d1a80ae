#include "migration/csv_transfer.h"

#include <unordered_map>

#include "utils/ascii.h"
#include "utils/spreadsheet_cell.h"

namespace tavrelo::migration {

namespace {

enum CsvColumn : std::size_t {
  kKeywordColumn,
  kNameColumn,
  kTextColumn,
  kDescriptionColumn,
  kGroupColumn,
  kMatchingColumn,
  kCaseColumn,
  kEnabledColumn,
  kAiColumn,
};
// Lines with fewer fields are malformed; a missing case-sensitivity column reads as CaseSensitive.
constexpr std::size_t kRequiredCsvFields = kMatchingColumn + 1;
constexpr std::string_view kMalformedLine = "Skipping malformed line: ";

void append_quoted(std::string& out, std::string_view value) {
  out += '"';
  for (const char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

snippets::Snippet snippet_from_fields(const std::vector<std::string>& fields, const NameTable& group_names) {
  const auto field = [&](std::size_t index) -> std::string {
    return index < fields.size() ? spreadsheet::unguarded_cell(ascii::trim(fields[index])) : std::string();
  };
  std::optional<std::string> group_id;
  if (const auto group = group_names.find(field(kGroupColumn)); group != group_names.end())
    group_id = group->second;
  auto record = snippets::new_snippet(field(kNameColumn), field(kKeywordColumn), field(kTextColumn),
                                      field(kDescriptionColumn), std::move(group_id));
  record.matching_mode =
      field(kMatchingColumn) == "Loose" ? snippets::MatchingMode::Loose : snippets::MatchingMode::Strict;
  record.case_sensitivity = field(kCaseColumn) == "CaseInsensitive"
                                ? snippets::CaseSensitivity::CaseInsensitive
                                : snippets::CaseSensitivity::CaseSensitive;
  record.enabled = fields.size() <= kEnabledColumn || field(kEnabledColumn) == "true";
  record.ai_generated = fields.size() > kAiColumn && field(kAiColumn) == "true";
  return record;
}

}  // namespace

std::vector<std::string_view> split_csv_lines(std::string_view content) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    const auto end = content.find('\n');
    std::string_view line = content.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> split_csv_fields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool in_quotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"' && !in_quotes) {
      in_quotes = true;
    } else if (c == '"') {
      if (i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        in_quotes = false;
      }
    } else if (c == ',' && !in_quotes) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::string render_csv(const std::vector<snippets::Snippet>& snippets,
                       const std::vector<snippets::Group>& groups) {
  std::unordered_map<std::string, std::string> group_names;
  for (const auto& group : groups) group_names[group.uuid] = group.name;
  std::string out(kCsvHeader);
  out += '\n';
  for (const auto& snippet : snippets) {
    std::string_view group_name;
    if (snippet.group_id)
      if (const auto group = group_names.find(*snippet.group_id); group != group_names.end())
        group_name = group->second;
    for (const std::string_view value :
         {std::string_view(snippet.keyword), std::string_view(snippet.name),
          std::string_view(snippet.snippet), std::string_view(snippet.description), group_name,
          snippets::to_text(snippet.matching_mode), snippets::to_text(snippet.case_sensitivity)}) {
      append_quoted(out, spreadsheet::guarded_cell(value));
      out += ',';
    }
    out += snippet.enabled ? "true," : "false,";
    out += snippet.ai_generated ? "true\n" : "false\n";
  }
  return out;
}

Result<ImportResult> import_csv(std::string_view content, ImportMode mode) {
  ImportResult result;
  const auto lines = split_csv_lines(content);
  std::vector<snippets::Snippet> records;
  if (!lines.empty()) {
    const NameTable group_names = stored_group_name_table();
    for (std::size_t index = 1; index < lines.size(); ++index) {
      const std::string_view line = lines[index];
      if (ascii::trim(line).empty()) continue;
      const auto fields = split_csv_fields(line);
      if (fields.size() < kRequiredCsvFields) {
        result.errors.push_back(std::string(kMalformedLine) + std::string(line));
        continue;
      }
      records.push_back(snippet_from_fields(fields, group_names));
      // The values as stored: quotes in the file may split a variable's name.
      const auto& record = records.back();
      TAVRELO_TRY(
          refuse_executable_tokens({record.keyword, record.name, record.snippet, record.description}));
    }
    ClashResolver resolver(mode, stored_keyword_table(), result);
    resolver.write_pass([&](services::SnippetWriteBatch& batch) {
      for (auto& record : records) resolver.apply(batch, std::move(record));
    });
  }
  finish_import();
  return result;
}

}  // namespace tavrelo::migration
