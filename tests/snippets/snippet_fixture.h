#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/router/router.h"
#include "snippets/snippet_hooks.h"
#include "snippet_engine/types/snippet.h"
#include "support/commands_on_storage.h"
#include "support/recorded_events.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/threads/runtime.h"

namespace tavrelo::snippets::tests {

// Events, opener requests and shortcut re-registrations, as the host would receive them.
class RecordingHost : public services::EventSink, public services::FolderOpener {
 public:
  void emit_all(std::string_view event, const Json& payload) override { events_.record(event, payload); }
  Status open_folder(const std::filesystem::path& folder) override {
    std::lock_guard lock(mutex_);
    opened_.push_back(folder);
    return {};
  }
  std::vector<std::pair<std::string, Json>> events() const { return events_.all(); }
  std::vector<std::filesystem::path> opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
  }
  void clear() {
    events_.clear();
    std::lock_guard lock(mutex_);
    opened_.clear();
  }
  int reregistrations = 0;
  std::vector<std::string> forgotten_embeddings;

 private:
  tavrelo::testing::RecordedEvents events_;
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> opened_;
};

// A started database in a temporary data folder, a manual clock, a recording host and the
// snippet commands behind a router.
class SnippetTest : public tavrelo::testing::CommandsOnStorageTest {
 protected:
  SnippetTest();
  ~SnippetTest() override;

  void start();
  std::filesystem::path attachments() const { return data_dir_ / "attachments"; }

  using CommandsOnStorageTest::call;
  using CommandsOnStorageTest::ok;
  Result<Json> call(const std::string& command, commands::Bytes body);
  Json ok(const std::string& command, commands::Bytes body);

  // Stores a snippet directly (through the store) and returns it.
  Snippet stored(std::string keyword, std::string text = "text", bool enabled = true);

  void exec(std::string_view sql);
  std::vector<std::string> column(std::string_view sql, std::string_view bound = {});
  std::int64_t count(std::string_view sql, std::string_view bound = {});

  static std::vector<std::string> event_names(const RecordingHost& host);
  static const std::vector<std::string>& change_events();

  std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
};

}  // namespace tavrelo::snippets::tests
