#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "migration/import_rules.h"
#include "snippet_engine/types/group.h"
#include "snippet_engine/types/snippet.h"
#include "utils/json_record.h"

// The program's own library document: every group and snippet with their full records.
namespace tavrelo::migration {

inline constexpr std::string_view kExportVersion = "1.0";
inline constexpr std::string_view kJsonParseFailed = "Failed to parse JSON: ";

struct ExportData {
  std::string version;
  std::string exported_at;
  std::vector<snippets::Group> groups;
  std::vector<snippets::Snippet> snippets;
};

// Indented by two spaces, keys in record order; `exported_at` is the current time.
std::string render_export_json(std::vector<snippets::Group> groups, std::vector<snippets::Snippet> snippets);

// Groups matched by name (a new name creates a group), then every snippet under the clash rule,
// then the work after an import. A document that does not read fails with "Failed to parse JSON:
// …" and writes nothing; one holding an executable template token is refused likewise.
Result<ImportResult> import_json(std::string_view content, ImportMode mode);

}  // namespace tavrelo::migration

namespace tavrelo::json {

template <>
struct RecordTraits<migration::ExportData> {
  using R = migration::ExportData;
  static constexpr std::string_view name = "ExportData";
  static auto fields() {
    return std::make_tuple(field("version", &R::version), field("exported_at", &R::exported_at),
                           field("groups", &R::groups), field("snippets", &R::snippets));
  }
};

}  // namespace tavrelo::json
