#include "commands/windows/clipboard_menu_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/history/history_events.h"
#include "clipboard/history/history_store.h"
#include "database/blur_list.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "services/magic_menu/clipboard_entry_touch.h"
#include "services/magic_menu/insertion.h"
#include "services/magic_menu/window_services.h"
#include "support/recorded_events.h"
#include "support/scoped_time_zone.h"
#include "support/shared_sql.h"
#include "utils/base64.h"
#include "utils/rfc3339.h"
#include "popups/support/window_fixture.h"

namespace tavrelo::magic_menu {
namespace {

using commands::Args;
using commands::CommandCall;
using commands::Payload;
using ::testing::MatchesRegex;
using namespace std::chrono_literals;

constexpr std::string_view kMenu = "clipboard-menu";

std::string png_base64() {
  auto png = platform::encode_png(platform::RgbaImage{2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 0x40)});
  EXPECT_TRUE(png.ok());
  return base64_encode(*png);
}

// The two commands over the fixture's windows and a fresh history. Insertions hand their request
// to a recording substitution, noting which window was in front at that moment.
class ClipboardMenuCommandsTest : public tests::WindowFixture {
 protected:
  ClipboardMenuCommandsTest() {
    commands::register_clipboard_menu_commands(registry_);
    waits_->set_on_wait([this](Clock::Duration) { desktop_->settle(); });
    const auto report = database::initialize_storage(temp_ / "data");
    EXPECT_TRUE(report.database_ready) << report.error.value_or("");
    clipboard::set_clipboard_event_sink(
        [this](std::string_view name, const Json& payload) { events_.record(name, payload); });
  }
  ~ClipboardMenuCommandsTest() override {
    set_window_services(nullptr);
    insertions_.wait_idle();
    clipboard::set_clipboard_event_sink(nullptr);
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
    database::load_blurred_items();
  }

  void install() {
    set_window_services(std::make_shared<WindowServices>(
        WindowServices{windows_, eviction_, safety_, overlays_, insertions_, *platform_}));
  }

  InsertionServices recording_services() {
    InsertionServices services;
    services.restore_previous_foreground = [this] { return overlays_.restore_previous_foreground(); };
    services.play_insert_sound = [] {};
    services.play_clipboard_sound = [this] { ++clipboard_sounds_; };
    services.inject_text = [](std::string_view) {};
    services.run_substitution = [this](const trigger::SubstitutionRequest& request) {
      requests_.push_back(request);
      foreground_at_substitution_ = platform_->windows().foreground_window();
    };
    return services;
  }

  std::int64_t add_entry(std::string content, std::string type = "Text",
                         std::optional<std::string> image = std::nullopt) {
    auto id = clipboard::add_clipboard_entry(
        {std::move(content), std::move(type), "notepad.exe", std::move(image), std::nullopt, std::nullopt});
    EXPECT_TRUE(id.ok()) << id.error_text();
    process_clock_->advance(1h);  // each entry, and each later touch, has a time of its own
    return id.value_or(0);
  }

  std::string column(std::string_view name, std::int64_t id) {
    const std::string id_text = std::to_string(id);
    const auto values = tavrelo::testing::first_column_texts(
        "SELECT " + std::string(name) + " FROM clipboard_history WHERE id = ?1", {id_text});
    return values.empty() ? "<no row>" : values.front();
  }

  Result<Json> invoke(const std::string& name, Json args) {
    const auto* command = registry_.find(name);
    if (!command || !command->handler) return Error("no handler for " + name);
    return command->handler(CommandCall{std::string(kMenu), Args(name, Payload(std::move(args)))});
  }

  // Notepad in front, then the menu over it; another window takes the front meanwhile (the
  // menu's own window is not on this desktop).
  platform::sim::AppInfo menu_over_notepad() {
    const auto notepad = start_app("notepad.exe");
    desktop_->focus(notepad.window);
    EXPECT_TRUE(overlays_.show_overlay_window(PopupWindowKind::clipboard_menu).ok());
    start_app("other.exe");
    return notepad;
  }

  commands::CommandRegistry registry_;
  tavrelo::testing::RecordedEvents events_;
  std::vector<trigger::SubstitutionRequest> requests_;
  platform::WindowHandle foreground_at_substitution_ = 0;
  int clipboard_sounds_ = 0;
  MenuInsertions insertions_{recording_services(), runtime_};
};

TEST_F(ClipboardMenuCommandsTest, AnUnknownIdFailsBeforeAnythingHappens) {
  install();
  ASSERT_TRUE(overlays_.show_overlay_window(PopupWindowKind::clipboard_menu).ok());
  ASSERT_TRUE(desktop_->set_clipboard_text("kept").ok());
  events_.clear();
  for (const std::string command : {"insert_clipboard_entry", "copy_clipboard_entry"}) {
    const auto answer = invoke(command, {{"id", 4242}});
    ASSERT_FALSE(answer.ok()) << command;
    EXPECT_EQ(answer.error_text(), "Clipboard entry not found") << command;
  }
  insertions_.wait_idle();
  EXPECT_TRUE(windows_.is_visible(kMenu).value_or(false));
  EXPECT_TRUE(requests_.empty());
  EXPECT_EQ(desktop_->clipboard_text(), "kept");
  EXPECT_EQ(events_.count("clipboard-updated"), 0u);
}

TEST_F(ClipboardMenuCommandsTest, WithoutWindowsAKnownEntryIsRefused) {
  const std::int64_t id = add_entry("hello");
  EXPECT_EQ(invoke("insert_clipboard_entry", {{"id", id}}).error_text(), kWindowsUnavailable);
  EXPECT_EQ(invoke("copy_clipboard_entry", {{"id", id}}).error_text(), kWindowsUnavailable);
}

// History text is outside input: only the variables that compute from the text and the clock are
// evaluated, and the engine is told to take the result literally, once.
TEST_F(ClipboardMenuCommandsTest, InsertHidesTheMenuAndTheEvaluatedEntryGoesToTheApplicationAsLiteralText) {
  const tavrelo::testing::ScopedTimeZone utc("UTC");
  install();
  const std::int64_t older = add_entry("#{date} #{clipboard} #{snippet:sig} #{cursor}!");
  add_entry("newer");
  const std::string before = column("created_at", older);
  const auto notepad = menu_over_notepad();
  events_.clear();

  const auto answer = invoke("insert_clipboard_entry", {{"id", older}});
  ASSERT_TRUE(answer.ok()) << answer.error_text();
  EXPECT_EQ(*answer, Json(nullptr));
  EXPECT_FALSE(windows_.is_visible(kMenu).value_or(true));
  EXPECT_TRUE(eviction_.is_pending(kMenu));
  insertions_.wait_idle();

  ASSERT_EQ(requests_.size(), 1u);
  const trigger::SubstitutionRequest& request = requests_.front();
  EXPECT_EQ(foreground_at_substitution_, notepad.window);
  EXPECT_EQ(clipboard_sounds_, 1);
  EXPECT_TRUE(request.literal_text);
  EXPECT_TRUE(request.is_manual);
  EXPECT_EQ(request.caret_offset, -1);
  EXPECT_EQ(request.snippet.uuid, "clipboard-" + std::to_string(older));
  EXPECT_EQ(request.snippet.name, "Clipboard Entry");
  EXPECT_EQ(request.snippet.content_type, snippets::ContentType::Text);
  EXPECT_THAT(request.snippet.snippet, MatchesRegex("2026-01-01 #\\{clipboard\\} #\\{snippet:sig\\} !"));

  // Used once more and now the newest entry; every history view hears of it.
  EXPECT_EQ(column("use_count", older), "1");
  EXPECT_GT(column("created_at", older), before);
  EXPECT_EQ(column("created_at", older), format_rfc3339(process_clock_->now()));
  EXPECT_GE(events_.count("clipboard-updated"), 1u);
}

TEST_F(ClipboardMenuCommandsTest, AnImageEntryIsInsertedAsItsImage) {
  install();
  const std::string image = "data:image/png;base64," + png_base64();
  const std::int64_t id = add_entry("[Image copied] #{date}", "Image", image);
  menu_over_notepad();
  ASSERT_TRUE(invoke("insert_clipboard_entry", {{"id", id}}).ok());
  insertions_.wait_idle();
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].snippet.content_type, snippets::ContentType::Image);
  EXPECT_EQ(requests_[0].snippet.image_data, image);
}

TEST_F(ClipboardMenuCommandsTest, WhenTheTargetCannotBeBroughtBackNothingIsInjected) {
  install();
  const std::int64_t id = add_entry("see you at noon");
  menu_over_notepad();
  desktop_->refuse_foreground(kFocusReturnAttempts);
  ASSERT_TRUE(invoke("insert_clipboard_entry", {{"id", id}}).ok());
  insertions_.wait_idle();
  EXPECT_TRUE(requests_.empty());
  EXPECT_EQ(clipboard_sounds_, 0);
}

TEST_F(ClipboardMenuCommandsTest, CopyPlacesTheEvaluatedTextAsTheProgramsOwnWriteAndTheMenuStaysOpen) {
  const tavrelo::testing::ScopedTimeZone utc("UTC");
  install();
  const std::int64_t id = add_entry("on #{date}: #{clipboard}#{cursor}");
  ASSERT_TRUE(overlays_.show_overlay_window(PopupWindowKind::clipboard_menu).ok());
  events_.clear();

  const auto answer = invoke("copy_clipboard_entry", {{"id", id}});
  ASSERT_TRUE(answer.ok()) << answer.error_text();
  EXPECT_EQ(*answer, Json(nullptr));
  EXPECT_EQ(desktop_->clipboard_text(), "on 2026-01-01: #{clipboard}");
  // The monitor passes over the program's own writes: the copy is not captured as a new entry.
  EXPECT_TRUE(clipboard::is_own_clipboard_write(platform_->clipboard().sequence_number()));
  EXPECT_TRUE(windows_.is_visible(kMenu).value_or(false));
  EXPECT_EQ(column("use_count", id), "1");
  EXPECT_EQ(column("created_at", id), format_rfc3339(process_clock_->now()));
  EXPECT_EQ(events_.count("clipboard-updated"), 1u);
}

TEST_F(ClipboardMenuCommandsTest, CopyOfAnImageEntryPlacesItsImageOrNothing) {
  install();
  const std::int64_t with_image =
      add_entry("[Image copied]", "Image", "data:image/png;base64," + png_base64());
  const std::int64_t without_image = add_entry("[Image copied] again", "Image");

  ASSERT_TRUE(desktop_->set_clipboard_text("kept").ok());
  EXPECT_EQ(*invoke("copy_clipboard_entry", {{"id", without_image}}), Json(nullptr));
  EXPECT_EQ(desktop_->clipboard_text(), "kept");
  EXPECT_EQ(column("use_count", without_image), "1");

  EXPECT_EQ(*invoke("copy_clipboard_entry", {{"id", with_image}}), Json(nullptr));
  auto session = platform_->clipboard().open(0);
  ASSERT_TRUE(session.ok());
  EXPECT_TRUE((*session)->get(platform::clipboard_format::kDib).has_value());
}

TEST_F(ClipboardMenuCommandsTest, TouchingWithoutADatabaseFailsAndTellsNobody) {
  const std::int64_t id = add_entry("hello");
  database::shared_connection().clear();
  events_.clear();
  EXPECT_EQ(touch_clipboard_entry(id).error_text(), "Database not initialized");
  EXPECT_EQ(events_.count("clipboard-updated"), 0u);
  // An id with no entry changes nothing but is no failure.
  ASSERT_TRUE(database::initialize_storage(temp_ / "data").database_ready);
  EXPECT_TRUE(touch_clipboard_entry(987654).ok());
  EXPECT_EQ(events_.count("clipboard-updated"), 1u);
}

}  // namespace
}  // namespace tavrelo::magic_menu
