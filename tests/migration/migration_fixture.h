#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_confirmation.h"
#include "commands/migration/migration_commands.h"
#include "database/storage_init.h"
#include "database/user_data.h"
#include "snippets/group_store.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_store.h"
#include "support/commands_on_storage.h"
#include "support/recorded_events.h"
#include "support/recording_event_sink.h"

namespace tavrelo::migration {

// The import and export commands on an empty library, recording the events they send and
// answering the privacy dialog as a test chooses (cancel until then).
class MigrationTest : public testing::CommandsOnStorageTest {
 protected:
  MigrationTest() : CommandsOnStorageTest(commands::register_migration_commands) {
    services::set_event_sink(std::make_shared<testing::RecordingEventSink>(events_));
  }
  ~MigrationTest() override {
    services::set_event_sink(nullptr);
    backup::set_backup_confirmation(nullptr);
  }

  void SetUp() override {
    ASSERT_TRUE(database::initialize_storage(data_dir_).database_ready);
    ASSERT_TRUE(database::delete_user_data().ok());  // no starter snippets
  }

  void answer_privacy_dialog(bool ok) {
    backup::set_backup_confirmation([this, ok](std::string_view title, std::string_view message) {
      asked_.push_back(std::string(title) + "|" + std::string(message));
      return ok;
    });
  }

  snippets::Snippet add_snippet(const std::string& keyword, const std::string& text,
                                std::optional<std::string> group_id = std::nullopt) {
    auto snippet = snippets::new_snippet("name " + keyword, keyword, text, "", std::move(group_id));
    EXPECT_TRUE(services::insert_snippet(snippet).ok());
    return snippet;
  }

  snippets::Group add_group(const std::string& name, const std::string& description = "") {
    auto group = services::new_group_with_name(name, description);
    EXPECT_TRUE(services::insert_group(group).ok());
    return group;
  }

  static std::vector<snippets::Snippet> stored_snippets() { return services::get_all_snippets().value(); }

  static std::optional<snippets::Snippet> stored(const std::string& keyword) {
    return services::find_snippet_by_keyword(keyword).value();
  }

  static std::vector<std::string> stored_keywords() {
    std::vector<std::string> keywords;
    for (const auto& snippet : stored_snippets()) keywords.push_back(snippet.keyword);
    std::sort(keywords.begin(), keywords.end());
    return keywords;
  }

  static std::vector<std::string> stored_group_names() {
    std::vector<std::string> names;
    const auto groups = services::list_groups().value();
    for (const auto& group : groups) names.push_back(group.name);
    std::sort(names.begin(), names.end());
    return names;
  }

  // The import's counts and errors as the page receives them.
  Json import(const std::string& command, const std::string& content_key, const std::string& content,
              std::optional<std::string> mode = std::nullopt) {
    Json args{{content_key, content}};
    if (mode) args["importMode"] = *mode;
    return ok(command, std::move(args));
  }

  testing::RecordedEvents events_;
  std::vector<std::string> asked_;
};

inline Json import_counts(std::uint64_t snippets, std::uint64_t groups,
                          std::vector<std::string> errors = {}) {
  return Json{{"snippets_imported", snippets}, {"groups_imported", groups}, {"errors", errors}};
}

// A keyword made by the add-insert rule from `keyword`: "-" and four lower-case hex digits.
inline bool is_suffixed_copy_of(const std::string& candidate, const std::string& keyword) {
  if (candidate.size() != keyword.size() + 5 || candidate.rfind(keyword + "-", 0) != 0) return false;
  return std::all_of(candidate.end() - 4, candidate.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace tavrelo::migration
