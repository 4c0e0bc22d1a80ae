#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/desktop/dialogs.h"
#include "host/desktop/notifications.h"
#include "host/desktop/opener.h"
#include "support/temp_dir.h"

namespace tavrelo::host {
namespace {

namespace fs = std::filesystem;

// A one-byte file in `dir` with exactly the given permission bits.
fs::path make_file(const testing::TempDir& dir, const char* name, fs::perms perms) {
  fs::path path = dir / name;
  std::ofstream(path) << "x";
  fs::permissions(path, perms);
  return path;
}

TEST(Dialogs, QueuedAnswersAreTakenInOrderPerKindAndPickedPathsRemembered) {
  Dialogs dialogs;
  dialogs.queue_open_answer(std::vector<fs::path>{"/home/u/a.csv", "/home/u/b.csv"});
  dialogs.queue_save_answer(fs::path("/home/u/out.json"));
  dialogs.queue_message_answer(MessageAnswer::yes);

  EXPECT_EQ(dialogs.save({"Export", {}, std::nullopt}), fs::path("/home/u/out.json"));
  EXPECT_EQ(dialogs.open({"Import", {{"CSV", {"csv"}}}, std::nullopt, true, false})->size(), 2u);
  EXPECT_EQ(dialogs.message({"Delete?", "Really?", MessageKind::warning, MessageButtons::yes_no}),
            MessageAnswer::yes);

  EXPECT_EQ(dialogs.picked_paths(),
            (std::vector<fs::path>{"/home/u/out.json", "/home/u/a.csv", "/home/u/b.csv"}));
  auto requests = dialogs.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(std::get<SaveDialogOptions>(requests[0]).title, "Export");
  EXPECT_EQ(std::get<MessageDialogOptions>(requests[2]).message, "Really?");
}

TEST(Dialogs, WithoutAQueuedAnswerTheUserDismisses) {
  Dialogs dialogs;
  EXPECT_FALSE(dialogs.open({}));
  EXPECT_FALSE(dialogs.save({}));
  EXPECT_EQ(dialogs.message({"t", "m", MessageKind::info, MessageButtons::ok}), MessageAnswer::ok);
  EXPECT_EQ(dialogs.message({"t", "m", MessageKind::info, MessageButtons::ok_cancel}), MessageAnswer::cancel);
  EXPECT_EQ(dialogs.message({"t", "m", MessageKind::info, MessageButtons::yes_no}), MessageAnswer::no);
  EXPECT_TRUE(dialogs.picked_paths().empty());
}

TEST(Opener, OpensOnlyMailPhoneAndWebAddresses) {
  Opener opener;
  for (auto url : {"https://example.com/a", "http://x", "mailto:a@b.c", "tel:+1234", "HTTPS://EXAMPLE.COM"}) {
    EXPECT_TRUE(opener.open_url(url).ok()) << url;
  }
  for (auto url :
       {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "smb://host/share", "", "https:/x"}) {
    EXPECT_FALSE(opener.open_url(url).ok()) << url;
  }
  EXPECT_EQ(opener.opened().size(), 5u);
  EXPECT_EQ(opener.opened().front(), (OpenRecord{OpenKind::url, "https://example.com/a"}));
}

TEST(Opener, OpensFoldersAndInertFilesButNeverPrograms) {
  testing::TempDir dir;
  auto make = [&](const char* name, fs::perms perms) { return make_file(dir, name, perms); };
  fs::path report = make("report.pdf", fs::perms::owner_read | fs::perms::owner_write);
  fs::path script = make("run.sh", fs::perms::owner_all);
  fs::path disguised = make("notes.txt", fs::perms::owner_all);
  fs::path unknown = make("setup.exe", fs::perms::owner_read);

  Opener opener;
  EXPECT_TRUE(opener.open_path(dir.path()).ok());
  EXPECT_TRUE(opener.open_path(report).ok());
  EXPECT_FALSE(opener.open_path(script).ok());
  EXPECT_FALSE(opener.open_path(disguised).ok()) << "an executable file stays refused whatever its name";
  EXPECT_FALSE(opener.open_path(unknown).ok());
  EXPECT_FALSE(opener.open_path("relative/report.pdf").ok());

  EXPECT_TRUE(opener.reveal_item_in_dir(script).ok()) << "showing a file in its folder runs nothing";
  EXPECT_EQ(opener.opened().size(), 3u);
}

TEST(Opener, OpensASavedWebPageOrInertFileButNothingElse) {
  testing::TempDir dir;
  auto make = [&](const char* name, fs::perms perms) { return make_file(dir, name, perms); };
  const fs::perms plain = fs::perms::owner_read | fs::perms::owner_write;
  fs::path linked = dir / "linked.html";
  fs::create_symlink(make("target.html", plain), linked);
  struct Case {
    fs::path path;
    bool opens;
  };
  for (const Case& c : std::vector<Case>{
           {make("sheet.html", plain), true},
           {make("SHEET.HTM", plain), true},
           {make("sheet.csv", plain), true},
           {make("runnable.html", fs::perms::owner_all), false},
           {make("sheet.desktop", plain), false},
           {make("sheet.sh", plain), false},
           {linked, false},
           {dir.path(), false},
           {"relative/sheet.html", false},
       }) {
    EXPECT_EQ(Opener().open_saved_file(c.path).ok(), c.opens) << c.path;
  }
}

TEST(Notifications, KeepsTitleBodyAndTimeOfTheNewest) {
  auto clock = std::make_shared<ManualClock>();
  Notifications notifications(clock, 2);
  notifications.notify("A", "first");
  clock->advance(std::chrono::seconds(5));
  notifications.notify("B", "second");
  notifications.notify("Password Generated & Injected", "third");
  auto shown = notifications.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "B");
  EXPECT_EQ(shown[1].body, "third");
  EXPECT_EQ(shown[1].shown_at, clock->now());
}

}  // namespace
}  // namespace tavrelo::host
