#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "clipboard/capture/clipboard_text_reader.h"
#include "clipboard/history/content_hash.h"
#include "clipboard/history/entry_tags.h"
#include "clipboard/history/history_changes.h"
#include "clipboard/history/history_fetch.h"
#include "clipboard/history/history_export.h"
#include "clipboard/history/history_store.h"
#include "injection/raw_text_injection.h"
#include "clipboard/history/retention_setting.h"
#include "database/analytics/analytics_ids.h"
#include "database/blur_list.h"
#include "database/preference_settings.h"
#include "database/secret_preferences.h"
#include "database/shared_connection.h"
#include "history_page_fixture.h"
#include "platform/clipboard_access.h"
#include "platform/platform.h"
#include "support/file_text.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard::tests {

namespace {

using tavrelo::testing::file_text;

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class HistoryCommandsTest : public HistoryPageTest {
 protected:
  void TearDown() override { set_export_confirmation(nullptr); }

  const std::vector<std::pair<std::string, Json>> kChangeEvents{
      {"clipboard-updated", Json(nullptr)}, {"cache:invalidated", Json{{"surface", "clipboard"}}}};

  // One usage event of an entry, as the store records it.
  void record_usage(std::int64_t id, std::string_view feature = "clipboard") {
    exec(
        "INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, source_id, surface, "
        "created_at) VALUES ('e" +
        std::to_string(id) + std::string(feature) + "', '2026-01-01T00:00:00+00:00', '" +
        std::string(feature) + "', 'clipboard_captured', 'success', '" +
        database::opaque_source_id("clipboard", std::to_string(id)) +
        "', 'background', '2026-01-01T00:00:00+00:00')");
  }

  // Entries cached in both caches, so a change can be seen to reach them.
  void prime_caches() {
    ok("get_clipboard_history");
    ok("get_clipboard_history", {{"includeImages", false}, {"limit", 10}});
  }
  std::vector<std::int64_t> cached_and_fresh() { return ids(ok("get_clipboard_history")); }
};

TEST_F(HistoryCommandsTest, ClearRemovesEverythingIncludingFavouritesAndTheirTags) {
  const auto favourite = add({.is_favorite = true, .pinned_order = 1, .tags = {"keep"}});
  add({});
  record_usage(favourite);
  record_usage(favourite, "tavrelo");
  prime_caches();
  events_->clear();

  EXPECT_EQ(ok("clear_clipboard_history"), Json(nullptr));
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_entry_tags"), 0);
  EXPECT_EQ(column("SELECT feature FROM analytics_events"), std::vector<std::string>{"tavrelo"});
  EXPECT_EQ(events_->all(), kChangeEvents);
  EXPECT_TRUE(cached_and_fresh().empty());
  EXPECT_TRUE(ok("get_clipboard_history", {{"includeImages", false}, {"limit", 10}}).empty());
}

TEST_F(HistoryCommandsTest, FavouriteToggleSortsFirstAndAMissingIdStillSucceeds) {
  const auto older = add({});
  const auto newer = add({});
  prime_caches();
  events_->clear();
  EXPECT_EQ(ok("toggle_clipboard_favorite", {{"id", older}, {"isFavorite", true}}), Json(nullptr));
  EXPECT_THAT(cached_and_fresh(), ElementsAre(older, newer));
  EXPECT_EQ(ok("toggle_clipboard_favorite", {{"id", 999}, {"isFavorite", false}}), Json(nullptr));
  EXPECT_EQ(events_->names(), (std::vector<std::string>{"clipboard-updated", "cache:invalidated",
                                                        "clipboard-updated", "cache:invalidated"}));
}

// A page reloads its rows when it hears "clipboard-updated": the rows it is sent then must already
// show the change, whichever cache answers.
TEST_F(HistoryCommandsTest, APageReloadingAtTheChangeEventSeesTheChange) {
  using Rows = std::vector<ClipboardEntry>;
  const struct {
    std::string_view change;
    std::function<Status(std::int64_t)> make;
    std::function<bool(const Rows&)> shows;
  } cases[] = {
      {"favourite", [](std::int64_t id) { return set_clipboard_favorite(id, true); },
       [](const Rows& rows) { return !rows.empty() && rows[0].is_favorite; }},
      {"edit", [](std::int64_t id) { return update_clipboard_entry(id, "after", std::nullopt); },
       [](const Rows& rows) { return !rows.empty() && rows[0].content == "after"; }},
      {"tag", [](std::int64_t id) { return insert_clipboard_tag(id, "work"); },
       [](const Rows& rows) {
         return !rows.empty() && rows[0].tags == std::optional<std::vector<std::string>>({"work"});
       }},
      {"delete", [](std::int64_t id) { return delete_clipboard_entry(id); },
       [](const Rows& rows) { return rows.empty(); }},
  };
  for (const auto& change : cases) {
    SCOPED_TRACE(change.change);
    exec("DELETE FROM clipboard_history");
    clear_clipboard_page_cache();
    invalidate_clipboard_history_cache();
    const auto id = add({.content = "before"});
    prime_caches();
    // What each of the two page forms prime_caches stored reads at the event: shows the change or not.
    std::vector<bool> reloads;
    set_clipboard_event_sink([&](std::string_view event, const Json&) {
      if (event != "clipboard-updated" || !reloads.empty()) return;
      for (const HistoryRequest& request :
           {HistoryRequest{}, HistoryRequest{.limit = 10, .include_images = false}}) {
        auto rows = get_clipboard_history(request);
        reloads.push_back(rows.ok() && change.shows(*rows));
      }
    });
    const Status made = change.make(id);
    set_clipboard_event_sink(nullptr);
    ASSERT_TRUE(made.ok()) << made.error_text();
    EXPECT_THAT(reloads, ElementsAre(true, true));
  }
}

TEST_F(HistoryCommandsTest, UpdateStoresTheTextItsHashAndOptionallyItsType) {
  const auto id = add({.content = "old"});
  prime_caches();
  ok("update_clipboard_entry_cmd", {{"id", id}, {"content", "  new\r\n"}, {"contentType", "Code"}});
  EXPECT_EQ(column("SELECT content || '|' || content_type || '|' || content_hash FROM clipboard_history"),
            std::vector<std::string>{"  new\r\n|Code|" + clipboard_content_hash("new", "Text")});
  ok("update_clipboard_entry_cmd", {{"id", id}, {"content", "newer"}});
  EXPECT_EQ(column("SELECT content_type FROM clipboard_history"), std::vector<std::string>{"Code"});
  const auto page = ok("get_clipboard_history");
  EXPECT_EQ(page.at(0).at("content"), "newer");
}

TEST_F(HistoryCommandsTest, UpdateToASecretStoresItProtectedTaggedAndBlurred) {
  const auto id = add({.content = "harmless"});
  const std::string secret = "password: hunter2hunter2";
  ok("update_clipboard_entry_cmd", {{"id", id}, {"content", secret}});

  EXPECT_EQ(column("SELECT content FROM clipboard_history"),
            std::vector<std::string>{*database::secret_protector()->protect(secret)});
  EXPECT_EQ(column("SELECT content_hash FROM clipboard_history"),
            std::vector<std::string>{clipboard_content_hash(secret, "Text")});
  EXPECT_EQ(column("SELECT tag FROM clipboard_entry_tags"), std::vector<std::string>{"sensitive"});
  const database::BlurredItem blurred{"clipboard", std::to_string(id)};
  EXPECT_THAT(database::blurred_items(), ::testing::Contains(blurred));
  EXPECT_EQ(ok("get_clipboard_history").at(0).at("content"), secret);
}

TEST_F(HistoryCommandsTest, ASecretThatCannotBeProtectedIsNotWritten) {
  add({.content = "harmless"});
  database::set_secret_protector(nullptr);
  auto refused = call("update_clipboard_entry_cmd", {{"id", 1}, {"content", "password: hunter2hunter2"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), kSensitiveNotProtected);
  EXPECT_EQ(column("SELECT content FROM clipboard_history"), std::vector<std::string>{"harmless"});
}

TEST_F(HistoryCommandsTest, DeleteRemovesTheEntryItsTagsAndItsUsageEvents) {
  const auto gone = add({.tags = {"t"}});
  const auto kept = add({});
  record_usage(gone);
  record_usage(kept);
  prime_caches();
  events_->clear();
  EXPECT_EQ(ok("delete_clipboard_entry", {{"id", gone}}), Json(nullptr));
  EXPECT_THAT(cached_and_fresh(), ElementsAre(kept));
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_entry_tags"), 0);
  EXPECT_EQ(column("SELECT source_id FROM analytics_events"),
            std::vector<std::string>{database::opaque_source_id("clipboard", std::to_string(kept))});
  EXPECT_EQ(events_->all(), kChangeEvents);
}

TEST_F(HistoryCommandsTest, ANewRetentionDeletesOlderEntriesAtOnceAndTheCachesForgetThem) {
  database::set_preference_change_hooks(retention_change_hooks());
  constexpr auto kDay = std::chrono::hours(24);
  const auto old_entry = add({.created_at = time_ago(5 * kDay)});
  const auto old_favourite = add({.created_at = time_ago(5 * kDay), .is_favorite = true});
  const auto recent = add({.created_at = time_ago(kDay)});
  prime_caches();
  events_->clear();

  struct Step {
    std::string retention;
    std::vector<std::int64_t> remaining;  // favourites first, then newest first
    std::vector<std::pair<std::string, Json>> events;
  };
  const Step steps[] = {
      {"30 days", {old_favourite, recent, old_entry}, {}},
      {"3 days", {recent}, kChangeEvents},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(ok("set_preference", {{"key", "clipboard_retention"}, {"value", step.retention}}),
              Json(nullptr));
    EXPECT_EQ(cached_and_fresh(), step.remaining) << step.retention;
    EXPECT_EQ(events_->all(), step.events) << step.retention;
    events_->clear();
  }
}

TEST_F(HistoryCommandsTest, ChangesFailWithoutADatabaseAndAnnounceNothing) {
  database::shared_connection().clear();
  for (const auto& [command, args] : std::vector<std::pair<std::string, Json>>{
           {"clear_clipboard_history", Json::object()},
           {"toggle_clipboard_favorite", {{"id", 1}, {"isFavorite", true}}},
           {"update_clipboard_entry_cmd", {{"id", 1}, {"content", "x"}}},
           {"delete_clipboard_entry", {{"id", 1}}},
           {"get_clipboard_history", Json::object()}}) {
    auto failed = call(command, args);
    ASSERT_FALSE(failed.ok()) << command;
    EXPECT_EQ(failed.error_text(), "Database not initialized") << command;
  }
  EXPECT_TRUE(events_->all().empty());
}

TEST_F(HistoryCommandsTest, HistoryArgumentsDecodeStrictlyButIgnoreUnknownFilterKeys) {
  const auto code = add({.content = "x", .content_type = "Code"});
  add({});
  EXPECT_THAT(ids(ok("get_clipboard_history", {{"filter", {{"contentType", "Code"}, {"colour", "red"}}},
                                               {"limit", nullptr},
                                               {"search", nullptr}})),
              ElementsAre(code));
  auto refused = call("get_clipboard_history", {{"filter", {{"minUseCount", "two"}}}});
  ASSERT_FALSE(refused.ok());
  EXPECT_THAT(refused.error_text(), HasSubstr("invalid type"));
}

class HistoryExportTest : public HistoryCommandsTest {
 protected:
  void SetUp() override {
    HistoryCommandsTest::SetUp();
    set_export_confirmation([this](std::string_view title, std::string_view message) {
      shown_.emplace_back(title, message);
      return proceed_;
    });
  }

  bool proceed_ = true;
  std::vector<std::pair<std::string, std::string>> shown_;
};

TEST_F(HistoryExportTest, WritesEveryEntryLeavesSecretsOutAndSavesImages) {
  clock_->set_wall_time(parse_rfc3339("2026-03-01T08:00:00Z").value());
  add({.content = "plain text", .source_app = "notepad.exe", .created_at = "2026-03-01T07:00:00+00:00"});
  add({.content = "dpapi:terces~", .source_app = "", .created_at = "2026-03-01T07:30:00+00:00"});
  const auto image = add({.content = "[Image copied]",
                          .content_type = "Image",
                          .source_app = std::nullopt,
                          .created_at = "2026-03-01T07:45:00+00:00",
                          .image_data = "data:image/png;base64,AAEC/w=="});

  const auto file = temp_ / "out" / "history.txt";
  EXPECT_EQ(ok("export_clipboard_history_cmd", {{"path", file.string()}}), Json(3));

  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].first, "Privacy Warning");
  EXPECT_THAT(shown_[0].second, HasSubstr("Are you sure you want to proceed?"));

  const std::string text = file_text(file);
  const std::string expected_body =
      "Total Entries: 3\n\n"
      "--- Entry 1 ---\nTime: 2026-03-01T07:45:00+00:00\nType: Image\n"
      "Content: Image exported to ./history_images/entry_" +
      std::to_string(image) +
      ".png\n\n"
      "--- Entry 2 ---\nTime: 2026-03-01T07:30:00+00:00\nType: Text\n"
      "Content: [SENSITIVE CONTENT EXCLUDED FROM EXPORT]\n\n"
      "--- Entry 3 ---\nTime: 2026-03-01T07:00:00+00:00\nApp: notepad.exe\nType: Text\n"
      "Content:\nplain text\n\n";
  EXPECT_TRUE(text.starts_with("=== Tavrelo Clipboard History Export ===\nExported at: ")) << text;
  EXPECT_TRUE(text.ends_with(expected_body)) << text;
  EXPECT_EQ(file_text(temp_ / "out" / "history_images" / ("entry_" + std::to_string(image) + ".png")),
            std::string("\x00\x01\x02\xff", 4));
}

TEST_F(HistoryExportTest, CancelledByTheUserWritesNothing) {
  add({});
  proceed_ = false;
  const auto file = temp_ / "history.txt";
  auto refused = call("export_clipboard_history_cmd", {{"path", file.string()}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "Export cancelled by user");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(HistoryExportTest, AMissingParentFailsUnlessAnImageCreatesIt) {
  add({});
  const auto file = temp_ / "missing" / "history.txt";
  auto failed = call("export_clipboard_history_cmd", {{"path", file.string()}});
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error_text(), "No such file or directory");

  const auto image = add({.content = "[Image copied]", .content_type = "Image", .image_data = "not base64!"});
  EXPECT_EQ(ok("export_clipboard_history_cmd", {{"path", file.string()}}), Json(2));
  EXPECT_THAT(file_text(file), HasSubstr("./history_images/entry_" + std::to_string(image) + ".png"));
  EXPECT_TRUE(std::filesystem::is_empty(temp_ / "missing" / "history_images"));
}

// Records what the history asks the focused application to receive.
class RecordingInjector final : public Injector {
 public:
  void erase_typed_chars(std::size_t) override {}
  void inject_text(std::string_view text) override { texts.emplace_back(text); }
  void inject_image(std::string_view) override {}
  void inject_text_and_image(std::string_view, std::string_view) override {}
  void inject_text_with_caret(std::string_view, std::int32_t) override {}
  void inject_file(std::string_view) override {}
  void inject_html(std::string_view) override {}
  void press_key(Key) override {}
  void press_chord(std::span<const Key>, Key) override {}
  void move_caret_left(std::size_t) override {}
  void move_caret_right(std::size_t) override {}
  bool move_caret_by_automation(std::int32_t) override { return false; }
  void send_copy_chord() override {}

  std::vector<std::string> texts;
};

TEST_F(HistoryCommandsTest, RawTextIsInjectedLiterally) {
  auto injector = std::make_shared<RecordingInjector>();
  set_raw_text_injector(injector);
  EXPECT_EQ(ok("insert_raw_text", {{"text", "{{date}} as typed"}}), Json(nullptr));
  EXPECT_EQ(injector->texts, std::vector<std::string>{"{{date}} as typed"});
  set_raw_text_injector(nullptr);
}

TEST_F(HistoryCommandsTest, ClipboardTextOrThePlatformsErrorWithItsPrefix) {
  auto platform = platform::make_platform("sim", {data_dir_, temp_ / "profile", clock_});
  ASSERT_TRUE(platform.ok()) << platform.error_text();
  auto& clipboard = (*platform)->clipboard();
  ASSERT_TRUE(platform::write_clipboard_text(clipboard, "hello").ok());
  EXPECT_EQ(clipboard::read_clipboard_text(clipboard).value(), "hello");
  ASSERT_TRUE(platform::write_clipboard_image(clipboard, {1, 1, {1, 2, 3, 4}}).ok());
  auto failed = clipboard::read_clipboard_text(clipboard);
  ASSERT_FALSE(failed.ok());
  EXPECT_THAT(failed.error_text(), ::testing::StartsWith("Failed to get text from clipboard: "));
}

}  // namespace

}  // namespace tavrelo::clipboard::tests
