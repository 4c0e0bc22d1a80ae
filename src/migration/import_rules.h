#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "snippet_engine/types/snippet.h"
#include "snippets/snippet_write_batch.h"
#include "utils/json.h"
#include "utils/result.h"

// What the importers share: the mode, the keyword clash rule, the result and the work after an
// import. Groups go through the group store one at a time; the snippets of one pass are written in
// one batch, each under its own savepoint, so a failed item leaves the items before and after it.
namespace tavrelo::migration {

inline constexpr std::string_view kImportBlocked =
    "Import blocked: the file contains an executable variable token (#{script:} or #{inspect:}) which can "
    "run "
    "code or read data. Remove it from the file and try again.";

// Only "add_insert" adds copies; anything else, absence included, replaces.
enum class ImportMode { Replace, AddInsert };
ImportMode parse_import_mode(const std::optional<std::string>& text);

struct ImportResult {
  std::uint64_t snippets_imported = 0;
  std::uint64_t groups_imported = 0;
  std::vector<std::string> errors;
};
Json import_result_json(const ImportResult& result);

// "Import blocked: …" when any of the texts holds a variable that runs code or reads data when it
// expands.
Status refuse_executable_tokens(std::initializer_list<std::string_view> texts);

using NameTable = std::unordered_map<std::string, std::string>;  // keyword or group name → uuid

// From the stored library in its list order, the later of two equal names winning; a failed
// query gives an empty table.
NameTable stored_keyword_table();
NameTable stored_group_name_table();

// One importer's pass over its candidate records.
class ClashResolver {
 public:
  ClashResolver(ImportMode mode, NameTable keywords, ImportResult& result);

  // Whether inserted records join the keyword table, so a later record with the same keyword
  // meets them as stored snippets.
  void remember_inserts() { remember_inserts_ = true; }
  // Called on a record just before it is inserted (after any keyword suffix).
  void before_insert(std::function<void(snippets::Snippet&)> hook) { before_insert_ = std::move(hook); }

  // Runs the importer's pass of apply calls with one write batch. When the batch cannot commit,
  // nothing of it is stored and each record it counted becomes an error with that text.
  void write_pass(const std::function<void(services::SnippetWriteBatch&)>& pass);

  // Skips a record without keyword and text; otherwise updates the stored snippet with the same
  // keyword (Replace), inserts a copy with a suffixed keyword (AddInsert) or inserts it, and
  // counts the outcome.
  void apply(services::SnippetWriteBatch& batch, snippets::Snippet record);

 private:
  ImportMode mode_;
  NameTable keywords_;
  ImportResult& result_;
  bool remember_inserts_ = false;
  std::function<void(snippets::Snippet&)> before_insert_;
  std::vector<std::string> counted_in_pass_;  // the keywords of the records counted so far
};

// The list caches and both library events, after every import that produced a result.
void finish_import();

}  // namespace tavrelo::migration
