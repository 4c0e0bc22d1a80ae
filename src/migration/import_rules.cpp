#include "migration/import_rules.h"

#include "snippets/change_broadcast.h"
#include "snippets/executable_variables.h"
#include "snippets/group_service.h"
#include "snippets/group_store.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/snippet_store.h"
#include "utils/random.h"

namespace tavrelo::migration {

namespace {

constexpr std::string_view kAddInsertMode = "add_insert";
constexpr std::size_t kKeywordSuffixLength = 4;

std::string item_error(std::string_view keyword, const Status& failure) {
  return "Snippet '" + std::string(keyword) + "': " + failure.error_text();
}

}  // namespace

ImportMode parse_import_mode(const std::optional<std::string>& text) {
  return text && *text == kAddInsertMode ? ImportMode::AddInsert : ImportMode::Replace;
}

Json import_result_json(const ImportResult& result) {
  Json json = Json::object();
  json["snippets_imported"] = result.snippets_imported;
  json["groups_imported"] = result.groups_imported;
  json["errors"] = result.errors;
  return json;
}

Status refuse_executable_tokens(std::initializer_list<std::string_view> texts) {
  for (const auto text : texts)
    if (snippets::holds_executable_variable(text)) return Error(std::string(kImportBlocked));
  return {};
}

NameTable stored_keyword_table() {
  NameTable table;
  auto stored = services::get_all_snippets();
  if (!stored.ok()) return table;
  for (const auto& snippet : *stored) table[snippet.keyword] = snippet.uuid;
  return table;
}

NameTable stored_group_name_table() {
  NameTable table;
  auto groups = services::list_groups();
  if (!groups.ok()) return table;
  for (const auto& group : *groups) table[group.name] = group.uuid;
  return table;
}

ClashResolver::ClashResolver(ImportMode mode, NameTable keywords, ImportResult& result)
    : mode_(mode), keywords_(std::move(keywords)), result_(result) {}

void ClashResolver::write_pass(const std::function<void(services::SnippetWriteBatch&)>& pass) {
  counted_in_pass_.clear();
  const Status committed = services::write_snippet_batch(pass);
  if (committed.ok()) return;
  result_.snippets_imported -= counted_in_pass_.size();
  for (const auto& keyword : counted_in_pass_) result_.errors.push_back(item_error(keyword, committed));
}

void ClashResolver::apply(services::SnippetWriteBatch& batch, snippets::Snippet record) {
  if (record.keyword.empty() && record.snippet.empty()) return;
  const std::string keyword = record.keyword;
  const auto stored = keywords_.find(keyword);
  Status written;
  if (stored != keywords_.end() && mode_ == ImportMode::Replace) {
    record.uuid = stored->second;
    written = batch.update(record);
  } else {
    if (stored != keywords_.end())
      record.keyword = keyword + "-" + new_uuid_v4().substr(0, kKeywordSuffixLength);
    if (before_insert_) before_insert_(record);
    if (remember_inserts_) keywords_[record.keyword] = record.uuid;
    written = batch.insert(record);
  }
  if (written.ok()) {
    ++result_.snippets_imported;
    counted_in_pass_.push_back(keyword);
  } else {
    result_.errors.push_back(item_error(keyword, written));
  }
}

void finish_import() {
  services::invalidate_snippet_list_cache();
  services::invalidate_group_list_cache();
  services::emit_all(services::kSnippetsUpdatedEvent, Json(nullptr));
  services::emit_all(services::kGroupsUpdatedEvent, Json(nullptr));
}

}  // namespace tavrelo::migration
