#include "commands/windows/magic_menu_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/blur_list.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "services/magic_menu/insertion.h"
#include "services/magic_menu/window_services.h"
#include "snippets/snippet_store.h"
#include "popups/support/window_fixture.h"

namespace tavrelo::magic_menu {
namespace {

using commands::Args;
using commands::CommandCall;
using commands::Payload;

// The two commands over the fixture's windows and a fresh snippet store. Insertions hand their
// snippet to a recording substitution, noting which window was in front at that moment.
class MagicMenuCommandsTest : public tests::WindowFixture {
 protected:
  MagicMenuCommandsTest() {
    commands::register_magic_menu_commands(registry_);
    waits_->set_on_wait([this](Clock::Duration) { desktop_->settle(); });
    const auto report = database::initialize_storage(temp_ / "data");
    EXPECT_TRUE(report.database_ready) << report.error.value_or("");
    snippets::Snippet regards = snippets::new_snippet("Regards", "brg", "Best regards", "", std::nullopt);
    regards_uuid_ = regards.uuid;
    EXPECT_TRUE(services::insert_snippet(regards).ok());
  }
  ~MagicMenuCommandsTest() override {
    set_window_services(nullptr);
    insertions_.wait_idle();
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
    services.inject_text = [](std::string_view) {};
    services.run_substitution = [this](const trigger::SubstitutionRequest& request) {
      substituted_.push_back(request.snippet.snippet);
      foreground_at_substitution_ = platform_->windows().foreground_window();
    };
    return services;
  }

  Result<Json> invoke(const std::string& name, Json args) {
    const auto* command = registry_.find(name);
    if (!command || !command->handler) return Error("no handler for " + name);
    return command->handler(CommandCall{"magic-menu", Args(name, Payload(std::move(args)))});
  }

  commands::CommandRegistry registry_;
  std::vector<std::string> substituted_;
  platform::WindowHandle foreground_at_substitution_ = 0;
  MenuInsertions insertions_{recording_services(), runtime_};
  std::string regards_uuid_;
};

TEST_F(MagicMenuCommandsTest, AnUnknownSnippetFailsWithTheStoresTextAndLeavesTheMenuOpen) {
  install();
  ASSERT_TRUE(overlays_.show_overlay_window(PopupWindowKind::magic_menu).ok());
  ASSERT_TRUE(desktop_->set_clipboard_text("kept").ok());
  for (const std::string command : {"insert_magic_snippet", "copy_magic_snippet"}) {
    const auto answer = invoke(command, {{"uuid", "no-such-uuid"}});
    ASSERT_FALSE(answer.ok()) << command;
    EXPECT_EQ(answer.error_text(), "Query returned no rows") << command;
  }
  insertions_.wait_idle();
  EXPECT_TRUE(windows_.is_visible("magic-menu").value_or(false));
  EXPECT_TRUE(substituted_.empty());
  EXPECT_EQ(desktop_->clipboard_text(), "kept");
}

TEST_F(MagicMenuCommandsTest, WithoutWindowsAKnownSnippetIsRefused) {
  EXPECT_EQ(invoke("insert_magic_snippet", {{"uuid", regards_uuid_}}).error_text(), kWindowsUnavailable);
  EXPECT_EQ(invoke("copy_magic_snippet", {{"uuid", regards_uuid_}}).error_text(), kWindowsUnavailable);
}

TEST_F(MagicMenuCommandsTest, InsertHidesTheMenuAndTheSnippetGoesToTheApplicationItWasOpenedOver) {
  install();
  const auto notepad = start_app("notepad.exe");
  desktop_->focus(notepad.window);
  ASSERT_TRUE(overlays_.show_overlay_window(PopupWindowKind::magic_menu).ok());
  start_app("other.exe");  // the menu's own window is not on this desktop: another takes the front

  const auto answer = invoke("insert_magic_snippet", {{"uuid", regards_uuid_}});
  ASSERT_TRUE(answer.ok()) << answer.error_text();
  EXPECT_EQ(*answer, Json(nullptr));
  EXPECT_FALSE(windows_.is_visible("magic-menu").value_or(true));
  EXPECT_FALSE(eviction_.is_pending("magic-menu"));  // a label that is never closed when idle

  insertions_.wait_idle();
  EXPECT_EQ(substituted_, (std::vector<std::string>{"Best regards"}));
  EXPECT_EQ(foreground_at_substitution_, notepad.window);
}

TEST_F(MagicMenuCommandsTest, CopyPlacesTheSnippetAndTheMenuStaysOpen) {
  install();
  ASSERT_TRUE(overlays_.show_overlay_window(PopupWindowKind::magic_menu).ok());
  const auto answer = invoke("copy_magic_snippet", {{"uuid", regards_uuid_}});
  ASSERT_TRUE(answer.ok()) << answer.error_text();
  EXPECT_EQ(*answer, Json(nullptr));
  EXPECT_EQ(desktop_->clipboard_text(), "Best regards");
  EXPECT_TRUE(windows_.is_visible("magic-menu").value_or(false));
}

}  // namespace
}  // namespace tavrelo::magic_menu
