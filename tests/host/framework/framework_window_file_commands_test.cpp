#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/bridge_fixture.h"
#include "host/bridge/default_acl.h"
#include "host/framework/framework_commands.h"
#include "host/bridge/path_grants.h"
#include "window_model/window_registry.h"
#include "support/temp_dir.h"
#include "utils/version.h"

namespace tavrelo::host {
namespace {

// The registry's two windows, "main" and "magic-menu", hidden at first, and the host's window,
// application and file commands over them.
class HostFrameworkCommands : public ::testing::Test {
 protected:
  HostFrameworkCommands() {
    for (const char* label : {"main", "magic-menu"}) create(label);
    add_window_commands(commands_, windows_);
    add_app_commands(commands_);
    add_file_commands(commands_, windows_, WritableFiles{{}, std::make_shared<PathGrants>()});
    handler_ = windows_.add_event_handler([this](WindowEvent& event) {
      if (event.kind() == WindowEventKind::focus_changed)
        focus_events_.push_back(event.label() + (event.focused() ? " gained" : " lost"));
    });
  }
  ~HostFrameworkCommands() override { windows_.remove_event_handler(handler_); }

  void create(const std::string& label) {
    WindowOptions options;
    options.label = label;
    options.visible = false;
    ASSERT_TRUE(windows_.create(options).ok());
  }

  Result<Json> call(std::string_view caller, std::string_view command, Json arguments = Json::object()) {
    return commands_.call(caller, command, arguments);
  }

  Result<std::string> read_bytes(std::string_view caller, const Json& arguments) {
    return commands_.call_bytes(caller, "plugin:fs|read_file", arguments);
  }

  std::filesystem::path write_file(const std::string& name, const std::string& bytes) {
    const auto path = temp_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  void drop(std::string_view label, DragDropStage stage, const std::filesystem::path& path) {
    ASSERT_TRUE(windows_.drag_drop(label, DragDrop{stage, {path.string()}, std::nullopt}).ok());
  }

  tavrelo::testing::TempDir temp_;
  WindowRegistry windows_;
  FrameworkCommands commands_;
  std::vector<std::string> focus_events_;
  ListenerId handler_ = 0;
};

TEST_F(HostFrameworkCommands, APageShowsFocusesAndHidesItsOwnWindowWithTheRegistrysEvents) {
  ASSERT_EQ(call("magic-menu", "plugin:window|is_visible", {{"label", "magic-menu"}}).value(), Json(false));
  ASSERT_TRUE(call("magic-menu", "plugin:window|show", {{"label", "magic-menu"}}).ok());
  // The label may be left out: the calling window is meant.
  ASSERT_TRUE(call("magic-menu", "plugin:window|set_focus").ok());
  EXPECT_EQ(call("magic-menu", "plugin:window|is_visible").value(), Json(true));
  EXPECT_EQ(windows_.focused_label(), "magic-menu");

  ASSERT_TRUE(call("magic-menu", "plugin:window|hide", {{"label", "magic-menu"}}).ok());
  EXPECT_EQ(windows_.is_visible("magic-menu").value(), false);
  EXPECT_EQ(focus_events_, (std::vector<std::string>{"magic-menu gained", "magic-menu lost"}));
}

TEST_F(HostFrameworkCommands, AWindowCommandOnAnotherWindowIsRefusedAndChangesNothing) {
  for (std::string_view command : {"show", "hide", "set_focus", "unminimize", "close", "is_visible"}) {
    const std::string name = "plugin:window|" + std::string(command);
    auto answer = call("magic-menu", name, {{"label", "main"}});
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_EQ(answer.error_text(), "A page may act only on its own window") << name;
  }
  EXPECT_EQ(call("main", "plugin:window|show", {{"label", 7}}).error_text(),
            "The window label must be a string");
  EXPECT_TRUE(windows_.exists("main"));
  EXPECT_FALSE(windows_.is_visible("main").value());
  EXPECT_TRUE(focus_events_.empty());
}

TEST_F(HostFrameworkCommands, FocusingAHiddenWindowFailsWithTheRegistrysText) {
  EXPECT_EQ(call("main", "plugin:window|set_focus").error_text(),
            "Cannot focus window main: it is not shown");
}

TEST_F(HostFrameworkCommands, TheApplicationsIdentity) {
  EXPECT_EQ(call("main", "plugin:app|version").value(), Json(std::string(kVersion)));
  EXPECT_EQ(call("magic-menu", "plugin:app|name").value(), Json("Tavrelo"));
  EXPECT_EQ(call("main", "plugin:app|identifier").value(), Json("com.quorvintalmeshadex.tavrelo"));
}

TEST_F(HostFrameworkCommands, AFileIsReadOnlyForTheWindowItWasDroppedOn) {
  const auto photo = write_file("photo.png", std::string("\x89PNG\0\xff", 6));
  const Json read_photo = {{"path", photo.string()}};
  const std::string refusal = "Only files dropped on, picked for or opened in this window may be read";

  EXPECT_EQ(read_bytes("main", read_photo).error_text(), refusal);
  // Dragging over the window is not handing the file over.
  drop("main", DragDropStage::enter, photo);
  EXPECT_EQ(read_bytes("main", read_photo).error_text(), refusal);

  drop("main", DragDropStage::drop, photo);
  EXPECT_EQ(read_bytes("main", read_photo).value(), std::string("\x89PNG\0\xff", 6));
  EXPECT_EQ(read_bytes("magic-menu", read_photo).error_text(), refusal);
  // The same file by another spelling of its path is not what was dropped.
  const Json dotted = {{"path", (temp_ / "." / "photo.png").string()}};
  EXPECT_EQ(read_bytes("main", dotted).error_text(), refusal);
  EXPECT_EQ(read_bytes("main", Json::object()).error_text(), "Missing file path");

  // A window built again under the label starts with nothing dropped.
  ASSERT_TRUE(windows_.destroy("main").ok());
  create("main");
  EXPECT_EQ(read_bytes("main", read_photo).error_text(), refusal);
}

TEST_F(HostFrameworkCommands, ADroppedPathThatCannotBeReadFailsWithTheReason) {
  const auto gone = write_file("gone.txt", "x");
  const auto folder = temp_ / "folder";
  std::filesystem::create_directory(folder);
  const auto empty = write_file("empty.txt", "");
  for (const auto& path : {gone, folder, empty}) drop("main", DragDropStage::drop, path);
  std::filesystem::remove(gone);

  EXPECT_EQ(read_bytes("main", {{"path", gone.string()}}).error_text(),
            "Failed to read file: No such file or directory");
  EXPECT_EQ(read_bytes("main", {{"path", folder.string()}}).error_text(),
            "Failed to read file: not a regular file");
  EXPECT_EQ(read_bytes("main", {{"path", empty.string()}}).value(), "");
}

// Through the page server: the permission table still decides first, and the bytes come back as
// they are, a refusal as JSON text.
TEST(PageServerHostFrameworkCommands, GrantedCallsAreServedAndUngrantedOnesRefused) {
  tests::BridgeFixture fixture;
  WindowOptions creator;
  creator.label = "ai-creator-menu";
  creator.visible = false;
  ASSERT_TRUE(fixture.windows.create(creator).ok());
  PageServerOptions options;
  options.acl = default_command_acl();
  fixture.start(std::move(options));
  const auto file = fixture.data / "note.txt";
  std::ofstream(file) << "hi";
  ASSERT_TRUE(
      fixture.windows.drag_drop("main", DragDrop{DragDropStage::drop, {file.string()}, std::nullopt}).ok());

  auto read = fixture.call("main", "plugin:fs%7Cread_file", Json{{"path", file.string()}}.dump());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_EQ(read->get_header_value("Content-Type"), "application/octet-stream");
  EXPECT_EQ(read->body, "hi");
  // A window whose page reads files, but not this one.
  auto refused =
      fixture.call("ai-creator-menu", "plugin:fs%7Cread_file", Json{{"path", file.string()}}.dump());
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(Json::parse(refused->body),
            Json("Only files dropped on, picked for or opened in this window may be read"));
  // A menu whose page reads no file is not granted the command at all.
  auto ungranted = fixture.call("magic-menu", "plugin:fs%7Cread_file", Json{{"path", file.string()}}.dump());
  ASSERT_TRUE(ungranted);
  EXPECT_EQ(ungranted->status, 403);

  auto version = fixture.call("magic-menu", "plugin:app%7Cversion");
  ASSERT_TRUE(version);
  EXPECT_EQ(Json::parse(version->body), Json(std::string(kVersion)));

  // No page is granted "unminimize": its refusal is the permission table's.
  auto unminimize = fixture.call("main", "plugin:window%7Cunminimize", R"({"label":"main"})");
  ASSERT_TRUE(unminimize);
  EXPECT_EQ(unminimize->status, 403);
  EXPECT_EQ(Json::parse(unminimize->body), Json("Command plugin:window|unminimize not allowed by ACL"));
}

}  // namespace
}  // namespace tavrelo::host
