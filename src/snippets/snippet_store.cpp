#include "snippets/snippet_store.h"

#include "database/shared_connection.h"
#include "database/snippets/recommendation_dismissal.h"
#include "database/snippets/snippet_analytics.h"
#include "database/snippets/snippet_queries.h"
#include "snippets/snippet_hooks.h"
#include "snippets/trigger_snapshot.h"
#include "utils/log.h"

namespace tavrelo::services {

namespace {

using database::AnalyticsAction;
using database::Connection;
using snippets::Snippet;

constexpr std::string_view kSnippetStoreLogTarget = "tavrelo_lib::database::snippets";

database::SensitiveTextMasker masker() {
  return [](std::string_view text) { return mask_sensitive_text(text); };
}

// The row is written; what follows must not turn the save into a failure. A dismissal failure
// is logged (without any snippet text) and the usage event is still recorded.
void run_save_follow_ups(Connection& connection, const Snippet& snippet, AnalyticsAction action) {
  auto dismissed = database::dismiss_matching_recommendations(connection, {snippet.snippet}, masker());
  if (!dismissed.ok())
    log::error(kSnippetStoreLogTarget,
               "Recommendation dismissal after a snippet save failed e=" + dismissed.error_text());
  database::record_snippet_saved_event(connection, snippet, action);
}

// Keyword holders as counted by the test; a test that cannot run counts none and leaves the
// unique index to refuse a real duplicate.
std::int64_t keyword_holders(Connection& connection, const Snippet& snippet, bool excluding_self) {
  auto count = database::count_keyword_holders(
      connection, snippet.keyword,
      excluding_self ? std::optional<std::string_view>(snippet.uuid) : std::nullopt);
  return count.value_or(0);
}

void after_write(const Snippet& snippet) {
  invalidate_trigger_snippet_cache();
  auto_blur_if_sensitive(snippet.uuid, snippet.snippet);
}

}  // namespace

std::string insert_keyword_clash_text(std::string_view keyword) {
  return "A snippet with keyword '" + std::string(keyword) + "' already exists.";
}

std::string update_keyword_clash_text(std::string_view keyword) {
  return "Another snippet already uses keyword '" + std::string(keyword) + "'.";
}

Result<std::vector<Snippet>> get_all_snippets() {
  return database::shared_connection().with_connection(database::select_all_snippets);
}

Result<Snippet> fetch_snippet_by_uuid(std::string_view uuid) {
  return database::shared_connection().with_connection(
      [&](Connection& connection) { return database::select_snippet_by_uuid(connection, uuid); });
}

Result<std::optional<Snippet>> find_snippet_by_keyword(std::string_view keyword) {
  return database::shared_connection().with_connection(
      [&](Connection& connection) { return database::select_snippet_by_keyword(connection, keyword); });
}

Status insert_snippet(Connection& connection, const Snippet& snippet) {
  if (keyword_holders(connection, snippet, false) > 0)
    return Error(insert_keyword_clash_text(snippet.keyword));
  TAVRELO_TRY(database::insert_snippet_row(connection, snippet));
  run_save_follow_ups(connection, snippet, AnalyticsAction::SnippetCreated);
  return {};
}

Status update_snippet(Connection& connection, const Snippet& snippet) {
  if (keyword_holders(connection, snippet, true) > 0)
    return Error(update_keyword_clash_text(snippet.keyword));
  TAVRELO_TRY(database::update_snippet_row(connection, snippet));
  run_save_follow_ups(connection, snippet, AnalyticsAction::SnippetUpdated);
  return {};
}

Status insert_snippet(const Snippet& snippet) {
  TAVRELO_TRY(database::shared_connection().with_connection(
      [&](Connection& connection) { return insert_snippet(connection, snippet); }));
  after_write(snippet);
  return {};
}

Status update_snippet(const Snippet& snippet) {
  TAVRELO_TRY(database::shared_connection().with_connection(
      [&](Connection& connection) { return update_snippet(connection, snippet); }));
  after_write(snippet);
  return {};
}

Result<std::vector<std::size_t>> insert_restored_snippets(Connection& connection,
                                                          const std::vector<Snippet>& list) {
  TAVRELO_ASSIGN_OR_RETURN(auto inserted, database::insert_new_snippet_rows(connection, list));
  std::vector<std::string> texts;
  for (auto index : inserted) texts.push_back(list[index].snippet);
  TAVRELO_TRY(database::dismiss_matching_recommendations(connection, texts, masker()));
  return inserted;
}

void record_restored_snippets(Connection& connection, const std::vector<Snippet>& list,
                              const std::vector<std::size_t>& inserted) {
  // One commit for all the events rather than one each; a failure is not reported, as for one.
  (void)database::in_transaction(connection, [&]() -> Status {
    for (auto index : inserted)
      database::record_snippet_saved_event(connection, list[index], AnalyticsAction::SnippetCreated);
    return {};
  });
}

void finish_restored_snippets(const std::vector<Snippet>& list, const std::vector<std::size_t>& inserted) {
  for (auto index : inserted) auto_blur_if_sensitive(list[index].uuid, list[index].snippet);
  invalidate_trigger_snippet_cache();
}

Result<std::int64_t> restore_snippets(const std::vector<Snippet>& list) {
  if (list.empty()) return std::int64_t{0};
  std::vector<std::size_t> inserted;
  TAVRELO_TRY(database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_TRY(database::in_transaction(connection, [&]() -> Status {
      TAVRELO_ASSIGN_OR_RETURN(inserted, insert_restored_snippets(connection, list));
      return {};
    }));
    record_restored_snippets(connection, list, inserted);
    return {};
  }));
  finish_restored_snippets(list, inserted);
  return static_cast<std::int64_t>(inserted.size());
}

Result<std::vector<snippets::SnippetSummary>> list_snippet_summaries() {
  return database::shared_connection().with_connection(database::select_summaries);
}

Result<std::vector<snippets::SnippetSummary>> list_snippet_summaries_page(
    std::int64_t limit, std::int64_t offset, const std::optional<std::string>& search) {
  return database::shared_connection().with_connection([&](Connection& connection) {
    return database::select_summaries_page(connection, limit, offset, search);
  });
}

}  // namespace tavrelo::services
