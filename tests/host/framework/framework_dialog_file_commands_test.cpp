#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/desktop/dialogs.h"
#include "host/framework/framework_commands.h"
#include "host/desktop/opener.h"
#include "host/bridge/path_grants.h"
#include "window_model/window_registry.h"
#include "support/temp_dir.h"

namespace tavrelo::host {
namespace {

namespace fs = std::filesystem;

const std::string kReadRefusal = "Only files dropped on, picked for or opened in this window may be read";
const std::string kOpenRefusal = "Only the file this window has just saved may be opened";
const std::string kWriteRefusal = "Only the file just chosen in this window's save dialog may be written";
const std::string kDataFolderRefusal = "Files in the program's data folder are not written for pages";

// Windows "main" and "magic-menu", headless dialogs, and the dialog and file commands over them,
// with the program's data folder at data/ of a temporary folder.
class DialogAndFileCommands : public ::testing::Test {
 protected:
  DialogAndFileCommands() {
    for (const char* label : {"main", "magic-menu"}) {
      WindowOptions options;
      options.label = label;
      options.visible = false;
      EXPECT_TRUE(windows_.create(options).ok());
    }
    fs::create_directory(data_);
    auto save_targets = std::make_shared<PathGrants>();
    auto saved_files = std::make_shared<PathGrants>();
    add_dialog_commands(commands_, dialogs_, windows_, save_targets);
    add_file_commands(commands_, windows_, WritableFiles{data_, save_targets, saved_files});
    add_opener_commands(commands_, opener_, saved_files);
  }

  Result<Json> call(std::string_view caller, std::string_view command,
                    const Json& arguments = Json::object()) {
    return commands_.call(caller, command, arguments);
  }

  fs::path write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static std::string contents_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  Result<std::string> read_bytes(std::string_view caller, const fs::path& path) {
    return commands_.call_bytes(caller, "plugin:fs|read_file", {{"path", path.string()}});
  }

  Result<Json> read_text(std::string_view caller, const fs::path& path) {
    return call(caller, "plugin:fs|read_text_file", {{"path", path.string()}});
  }

  Result<Json> write_text(std::string_view caller, const fs::path& path, const std::string& contents) {
    return call(caller, "plugin:fs|write_text_file", {{"path", path.string()}, {"contents", contents}});
  }

  Result<Json> open_path(std::string_view caller, const fs::path& path) {
    return call(caller, "plugin:opener|open_path", {{"path", path.string()}});
  }

  void choose_in_save_dialog(const fs::path& path) {
    dialogs_.queue_save_answer(path);
    ASSERT_EQ(call("main", "plugin:dialog|save").value(), Json(path.string()));
  }

  tavrelo::testing::TempDir temp_;
  fs::path data_ = temp_ / "data";
  WindowRegistry windows_;
  Dialogs dialogs_;
  Opener opener_;
  FrameworkCommands commands_;
};

TEST_F(DialogAndFileCommands, AMessageDialogAnswersTheQueuedAnswerOrItsDismissal) {
  struct Case {
    std::string buttons;
    std::optional<MessageAnswer> queued;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"ok", std::nullopt, "ok"},
      {"ok_cancel", std::nullopt, "cancel"},
      {"yes_no", std::nullopt, "no"},
      {"ok_cancel", MessageAnswer::ok, "ok"},
      {"yes_no", MessageAnswer::yes, "yes"},
  };
  for (const Case& c : cases) {
    if (c.queued) dialogs_.queue_message_answer(*c.queued);
    auto answer =
        call("main", "plugin:dialog|message",
             {{"message", "Delete?"}, {"title", "Snippets"}, {"kind", "warning"}, {"buttons", c.buttons}});
    ASSERT_TRUE(answer.ok()) << c.buttons << ": " << answer.error_text();
    EXPECT_EQ(*answer, Json(c.expected)) << c.buttons;
  }
  const auto shown = dialogs_.requests();
  ASSERT_EQ(shown.size(), cases.size());
  const auto& last = std::get<MessageDialogOptions>(shown.back());
  EXPECT_EQ(last.message, "Delete?");
  EXPECT_EQ(last.title, "Snippets");
  EXPECT_EQ(last.kind, MessageKind::warning);
  EXPECT_EQ(last.buttons, MessageButtons::yes_no);

  EXPECT_EQ(call("main", "plugin:dialog|message", {{"message", "x"}, {"kind", "fatal"}}).error_text(),
            "Unknown dialog kind fatal");
  EXPECT_EQ(call("main", "plugin:dialog|message", {{"message", 3}}).error_text(),
            "The dialog's message must be a text");
}

TEST_F(DialogAndFileCommands, AnOpenDialogAnswersAPathAListOrNull) {
  struct Case {
    std::string name;
    Json options;
    std::optional<OpenDialogAnswer> queued;
    Json expected;
  };
  const std::vector<Case> cases = {
      {"dismissed", Json::object(), std::nullopt, nullptr},
      {"cancelled", Json::object(), OpenDialogAnswer{}, nullptr},
      {"one path", Json::object(), OpenDialogAnswer{{"/p/a.png"}}, "/p/a.png"},
      // Without `multiple` a page expects one path, whatever the chooser gave.
      {"first of many", Json::object(), OpenDialogAnswer{{"/p/a.png", "/p/b.png"}}, "/p/a.png"},
      {"multiple",
       {{"multiple", true}},
       OpenDialogAnswer{{"/p/a.png", "/p/b.png"}},
       {"/p/a.png", "/p/b.png"}},
      {"multiple, one", {{"multiple", true}}, OpenDialogAnswer{{"/p/a.png"}}, {"/p/a.png"}},
  };
  for (const Case& c : cases) {
    if (c.queued) dialogs_.queue_open_answer(*c.queued);
    auto answer = call("main", "plugin:dialog|open", {{"options", c.options}});
    ASSERT_TRUE(answer.ok()) << c.name << ": " << answer.error_text();
    EXPECT_EQ(*answer, c.expected) << c.name;
  }
  EXPECT_TRUE(windows_.was_handed_over("main", "/p/b.png"));
  EXPECT_FALSE(windows_.was_handed_over("magic-menu", "/p/a.png"));

  ASSERT_TRUE(call("main", "plugin:dialog|open",
                   {{"options",
                     {{"title", "Pick an image"},
                      {"filters", {{{"name", "Images"}, {"extensions", {"png", "jpg"}}}}},
                      {"defaultPath", "/home/u"},
                      {"directory", false}}}})
                  .ok());
  const auto shown = std::get<OpenDialogOptions>(dialogs_.requests().back());
  EXPECT_EQ(shown.title, "Pick an image");
  ASSERT_EQ(shown.filters.size(), 1u);
  EXPECT_EQ(shown.filters[0].name, "Images");
  EXPECT_EQ(shown.filters[0].extensions, (std::vector<std::string>{"png", "jpg"}));
  EXPECT_EQ(shown.default_path, fs::path("/home/u"));

  EXPECT_EQ(call("main", "plugin:dialog|open", {{"options", {{"filters", "png"}}}}).error_text(),
            "The dialog's filters must be a list");
  EXPECT_EQ(call("main", "plugin:dialog|open", {{"options", {{"multiple", "yes"}}}}).error_text(),
            "The dialog's multiple must be true or false");
}

TEST_F(DialogAndFileCommands, OnlyFirstOfManyPickedPathsIsHandedOverWithoutMultiple) {
  dialogs_.queue_open_answer(OpenDialogAnswer{{"/p/a.png", "/p/b.png"}});
  ASSERT_TRUE(call("main", "plugin:dialog|open").ok());
  EXPECT_TRUE(windows_.was_handed_over("main", "/p/a.png"));
  EXPECT_FALSE(windows_.was_handed_over("main", "/p/b.png"));
}

TEST_F(DialogAndFileCommands, ASaveDialogAnswersThePathOrNull) {
  EXPECT_EQ(call("main", "plugin:dialog|save").value(), Json(nullptr));
  dialogs_.queue_save_answer(fs::path("/home/u/cheatsheet.html"));
  EXPECT_EQ(call("main", "plugin:dialog|save",
                 {{"options", {{"title", "Export"}, {"defaultPath", "cheatsheet.html"}}}})
                .value(),
            Json("/home/u/cheatsheet.html"));
  const auto shown = std::get<SaveDialogOptions>(dialogs_.requests().back());
  EXPECT_EQ(shown.title, "Export");
  EXPECT_EQ(shown.default_path, fs::path("cheatsheet.html"));
}

// Each way a file reaches a window; after it, that window reads the file and no other does.
TEST_F(DialogAndFileCommands, AFileIsReadableOnlyByTheWindowItWasHandedTo) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> hand_over;
  };
  const std::vector<Case> cases = {
      {"dropped",
       [this](const fs::path& path) {
         ASSERT_TRUE(
             windows_.drag_drop("main", DragDrop{DragDropStage::drop, {path.string()}, std::nullopt}).ok());
       }},
      {"picked to open",
       [this](const fs::path& path) {
         dialogs_.queue_open_answer(OpenDialogAnswer{{path}});
         ASSERT_EQ(call("main", "plugin:dialog|open").value(), Json(path.string()));
       }},
      {"picked to save",
       [this](const fs::path& path) {
         dialogs_.queue_save_answer(path);
         ASSERT_EQ(call("main", "plugin:dialog|save").value(), Json(path.string()));
       }},
      {"opened with the program",
       [this](const fs::path& path) { ASSERT_TRUE(windows_.hand_over("main", {path.string()}).ok()); }},
  };
  for (const Case& c : cases) {
    const fs::path file = write_file(temp_ / (c.name + ".txt"), "héllo");
    EXPECT_EQ(read_text("main", file).error_text(), kReadRefusal) << c.name;
    c.hand_over(file);
    EXPECT_EQ(read_text("main", file).value(), Json("héllo")) << c.name;
    EXPECT_EQ(read_bytes("main", file).value(), "h\xc3\xa9llo") << c.name;
    EXPECT_EQ(read_text("magic-menu", file).error_text(), kReadRefusal) << c.name;
    EXPECT_EQ(read_bytes("magic-menu", file).error_text(), kReadRefusal) << c.name;
  }
}

TEST_F(DialogAndFileCommands, AHandedOverFileIsRefusedWhenTooLargeOrNotText) {
  const fs::path huge = temp_ / "huge.bin";
  {
    // Sparse: 100 MiB and one byte, without writing them.
    std::ofstream(huge).flush();
    fs::resize_file(huge, (std::uintmax_t{100} << 20) + 1);
  }
  const fs::path limit = temp_ / "limit.bin";
  std::ofstream(limit).flush();
  fs::resize_file(limit, std::uintmax_t{100} << 20);
  const fs::path latin1 = write_file(temp_ / "latin1.txt", "caf\xe9");
  const fs::path fifo = temp_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(
      windows_.hand_over("main", {huge.string(), limit.string(), latin1.string(), fifo.string()}).ok());

  const std::string too_large = "Failed to read file: the file is too large (100 MiB, at most 100 MiB)";
  EXPECT_EQ(read_bytes("main", huge).error_text(), too_large);
  EXPECT_EQ(read_text("main", huge).error_text(), too_large);
  // Exactly the most is served (as text here: zero bytes are UTF-8, and a string stays small).
  EXPECT_EQ(read_text("main", limit).value().get_ref<const std::string&>().size(), std::size_t{100} << 20);
  EXPECT_EQ(read_text("main", latin1).error_text(), "Failed to read file: the file is not UTF-8 text");
  EXPECT_EQ(read_bytes("main", latin1).value(), "caf\xe9");
  // A pipe is not read (nor waited on).
  EXPECT_EQ(read_text("main", fifo).error_text(), "Failed to read file: not a regular file");
}

// The live database, the key store and the server's port file are the program's: no page
// overwrites them, not even where the user chose one of them in a save dialog.
TEST_F(DialogAndFileCommands, NoPageWritesIntoTheDataFolder) {
  fs::create_directories(data_ / ".keys");
  const std::vector<fs::path> live = {data_ / "tavrelo.db-wal", data_ / ".keys" / "user.key",
                                      data_ / "page-server.port"};
  for (const fs::path& path : live) write_file(path, "live");
  for (const char* label : {"main", "magic-menu"})
    for (const fs::path& path : live)
      EXPECT_EQ(write_text(label, path, "changed").error_text(), kWriteRefusal) << path;

  fs::create_directory_symlink(data_, temp_ / "shortcut");
  for (const fs::path& chosen : {data_ / "tavrelo.db-wal", data_ / "exports" / ".." / "page-server.port",
                                 temp_ / "shortcut" / ".keys" / "user.key", data_ / "new-file.txt"}) {
    choose_in_save_dialog(chosen);
    EXPECT_EQ(write_text("main", chosen, "changed").error_text(), kDataFolderRefusal) << chosen;
  }
  for (const fs::path& path : live) EXPECT_EQ(contents_of(path), "live") << path;
  EXPECT_FALSE(fs::exists(data_ / "new-file.txt"));

  const fs::path outside = temp_ / "outside.txt";
  EXPECT_EQ(write_text("main", outside, "changed").error_text(), kWriteRefusal) << "not chosen";
  EXPECT_FALSE(fs::exists(outside));
  choose_in_save_dialog(outside);
  EXPECT_EQ(call("main", "plugin:fs|write_text_file", {{"path", outside.string()}}).error_text(),
            "Missing text contents");
}

TEST_F(DialogAndFileCommands, AJustSavedPathIsWritableOnceByTheWindowThatChoseIt) {
  const fs::path chosen = temp_ / "cheatsheet.html";
  dialogs_.queue_save_answer(chosen);
  ASSERT_EQ(call("main", "plugin:dialog|save").value(), Json(chosen.string()));

  EXPECT_EQ(write_text("magic-menu", chosen, "<b>menu</b>").error_text(), kWriteRefusal);
  ASSERT_TRUE(write_text("main", chosen, "<b>sheet</b>").ok());
  EXPECT_EQ(contents_of(chosen), "<b>sheet</b>");
  EXPECT_EQ(write_text("main", chosen, "<b>again</b>").error_text(), kWriteRefusal);
  EXPECT_EQ(contents_of(chosen), "<b>sheet</b>");

  // A link put at the chosen path is not followed.
  const fs::path target = write_file(temp_ / "target.txt", "kept");
  const fs::path linked = temp_ / "linked.html";
  fs::create_symlink(target, linked);
  dialogs_.queue_save_answer(linked);
  ASSERT_TRUE(call("main", "plugin:dialog|save").ok());
  EXPECT_EQ(write_text("main", linked, "changed").error_text(),
            "Failed to write file: the path is a symbolic link");
  EXPECT_EQ(contents_of(target), "kept");
}

TEST_F(DialogAndFileCommands, AJustSavedFileOpensOnceForTheWindowThatSavedIt) {
  const fs::path sheet = temp_ / "cheatsheet.html";
  choose_in_save_dialog(sheet);
  EXPECT_EQ(open_path("main", sheet).error_text(), kOpenRefusal) << "chosen but not written yet";

  ASSERT_TRUE(write_text("main", sheet, "<b>sheet</b>").ok());
  EXPECT_EQ(open_path("magic-menu", sheet).error_text(), kOpenRefusal);
  EXPECT_EQ(open_path("main", temp_ / "." / "cheatsheet.html").error_text(), kOpenRefusal)
      << "another spelling is another path";
  ASSERT_TRUE(open_path("main", sheet).ok());
  EXPECT_EQ(open_path("main", sheet).error_text(), kOpenRefusal) << "once";
  EXPECT_EQ(opener_.opened(), (std::vector<OpenRecord>{{OpenKind::path, sheet.string()}}));

  // Not chosen in a save dialog: neither written nor opened.
  const fs::path unchosen = temp_ / "notes.txt";
  ASSERT_FALSE(write_text("main", unchosen, "x").ok());
  EXPECT_EQ(open_path("main", unchosen).error_text(), kOpenRefusal);
  // A failed write grants nothing.
  const fs::path linked = temp_ / "linked.html";
  fs::create_symlink(write_file(temp_ / "target.txt", "kept"), linked);
  choose_in_save_dialog(linked);
  ASSERT_FALSE(write_text("main", linked, "changed").ok());
  EXPECT_EQ(open_path("main", linked).error_text(), kOpenRefusal);
  EXPECT_EQ(call("main", "plugin:opener|open_path").error_text(), "Missing file path");
  EXPECT_EQ(opener_.opened().size(), 1u);
}

TEST_F(DialogAndFileCommands, AJustSavedFileOfARunnableTypeStaysClosed) {
  const fs::path script = temp_ / "sheet.desktop";
  choose_in_save_dialog(script);
  ASSERT_TRUE(write_text("main", script, "[Desktop Entry]\nExec=sh").ok());
  EXPECT_EQ(open_path("main", script).error_text(), "Not allowed to open this file type: " + script.string());
  EXPECT_TRUE(opener_.opened().empty());
}

}  // namespace
}  // namespace tavrelo::host
