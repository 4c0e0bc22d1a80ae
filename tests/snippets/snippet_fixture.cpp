#include "snippet_fixture.h"

#include "commands/snippets/file_commands.h"
#include "commands/snippets/group_commands.h"
#include "commands/snippets/snippet_commands.h"
#include "commands/snippets/snippet_history_commands.h"
#include "commands/snippets/snippet_read_commands.h"
#include "database/storage_init.h"
#include "embeddings/vector_cache.h"
#include "snippets/attachment_migration.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/snippet_store.h"
#include "snippets/trigger_snapshot.h"
#include "support/shared_sql.h"

namespace tavrelo::snippets::tests {

namespace {

void register_snippet_surface(commands::CommandRegistry& registry) {
  commands::register_snippet_commands(registry);
  commands::register_snippet_read_commands(registry);
  commands::register_snippet_history_commands(registry);
  commands::register_group_commands(registry);
  commands::register_file_commands(registry);
}

}  // namespace

SnippetTest::SnippetTest() : CommandsOnStorageTest(register_snippet_surface) {
  services::set_event_sink(host_);
  services::set_folder_opener(host_);
  auto* host = host_.get();
  services::set_snippet_hooks({
      .reregister_global_shortcuts = [host] { ++host->reregistrations; },
      .forget_snippet_embedding =
          [host](std::string_view uuid) { host->forgotten_embeddings.emplace_back(uuid); },
      .is_sensitive_text =
          [](std::string_view text) { return text.find("secret") != std::string_view::npos; },
      .mask_sensitive_text = {},
  });
}

SnippetTest::~SnippetTest() {
  runtime_.wait_idle();  // the hooks point at host_, which goes before the runtime does
  services::set_event_sink(nullptr);
  services::set_folder_opener(nullptr);
  services::set_snippet_hooks({});
  services::invalidate_trigger_snippet_cache();
  services::invalidate_snippet_list_cache();
  services::invalidate_group_list_cache();
  embeddings::embedding_cache().reset();
}

void SnippetTest::start() {
  database::StorageStartupSteps steps;
  steps.migrate_inline_attachments = services::migrate_inline_attachments_at_startup;
  auto report = database::initialize_storage(data_dir_, steps);
  ASSERT_TRUE(report.database_ready) << report.error.value_or("");
  exec("DELETE FROM snippets");  // the default snippets are not what these tests look at
}

Result<Json> SnippetTest::call(const std::string& command, commands::Bytes body) {
  return router_->invoke_and_wait({"main", command, std::move(body)});
}

Json SnippetTest::ok(const std::string& command, commands::Bytes body) {
  return tavrelo::testing::expect_ok(command, call(command, std::move(body)));
}

Snippet SnippetTest::stored(std::string keyword, std::string text, bool enabled) {
  std::string name = "name " + keyword;
  auto snippet = new_snippet(std::move(name), std::move(keyword), std::move(text), "", std::nullopt);
  snippet.enabled = enabled;
  auto inserted = services::insert_snippet(snippet);
  EXPECT_TRUE(inserted.ok()) << inserted.error_text();
  clock_->advance(std::chrono::milliseconds(1));  // distinct modification times
  return snippet;
}

void SnippetTest::exec(std::string_view sql) {
  tavrelo::testing::execute_shared_sql(sql);
}

std::vector<std::string> SnippetTest::column(std::string_view sql, std::string_view bound) {
  std::vector<std::string_view> values;
  if (!bound.empty()) values.push_back(bound);
  return tavrelo::testing::first_column_texts(sql, values, "<null>");
}

std::int64_t SnippetTest::count(std::string_view sql, std::string_view bound) {
  const auto values = column(sql, bound);
  return values.size() == 1 ? std::stoll(values.front()) : -1;
}

std::vector<std::string> SnippetTest::event_names(const RecordingHost& host) {
  std::vector<std::string> names;
  for (const auto& [name, payload] : host.events()) names.push_back(name);
  return names;
}

const std::vector<std::string>& SnippetTest::change_events() {
  static const std::vector<std::string> names{"tavrelo:snippets-updated", "cache:invalidated"};
  return names;
}

}  // namespace tavrelo::snippets::tests
