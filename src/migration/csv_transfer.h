#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "migration/import_rules.h"
#include "snippet_engine/types/group.h"
#include "snippet_engine/types/snippet.h"

// The nine-column CSV form of the library: Keyword, Name, Snippet, Description, Group, Matching
// Mode, Case Sensitivity, Enabled, AI Generated. A value never spans lines on import.
namespace tavrelo::migration {

inline constexpr std::string_view kCsvHeader =
    "Keyword,Name,Snippet,Description,Group,Matching Mode,Case Sensitivity,Enabled,AI Generated";

// Lines split at line feeds, a carriage return before one dropped; no empty last line after a
// final line break.
std::vector<std::string_view> split_csv_lines(std::string_view content);

// One line's fields: commas separate outside double quotes, a quote anywhere opens or closes a
// quoted run ("" inside one is a quote), an unclosed quote runs to the end. At least one field.
std::vector<std::string> split_csv_fields(std::string_view line);

// The header, then one line per snippet; the first seven values quoted (quotes doubled), the last
// two bare. A value that starts like a spreadsheet formula is written behind a single quote, which
// the import takes off again (utils/spreadsheet_cell.h).
std::string render_csv(const std::vector<snippets::Snippet>& snippets,
                       const std::vector<snippets::Group>& groups);

// Every line after the header as a snippet, matched to stored groups by name, under the clash
// rule; then the work after an import. Fails only with kImportBlocked, before anything is written,
// when a value holds an executable variable; each other problem is an entry of errors.
Result<ImportResult> import_csv(std::string_view content, ImportMode mode);

}  // namespace tavrelo::migration
