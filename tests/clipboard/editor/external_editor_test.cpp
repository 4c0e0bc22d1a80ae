#include "clipboard/editor/external_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "clipboard/capture/clipboard_reading.h"
#include "clipboard/history/content_hash.h"
#include "clipboard/history/content_types.h"
#include "clipboard/editor/editor_entry.h"
#include "clipboard/editor/editor_files.h"
#include "clipboard/support/history_fixture.h"
#include "clipboard/history/history_store.h"
#include "platform/image_codec.h"
#include "platform/sim/sim_desktop.h"
#include "sensitive_detector/protection.h"
#include "support/file_modes.h"
#include "support/file_text.h"
#include "support/sim_platform.h"
#include "utils/base64.h"

namespace tavrelo::clipboard {
namespace {

using tavrelo::testing::file_text;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::sim::OpenRequest;
using tavrelo::testing::octal_mode;

// What an editor does on save: a new file renamed over the old one.
void save(const fs::path& path, std::string_view bytes) {
  const fs::path staged = path.string() + ".saving";
  std::ofstream(staged, std::ios::binary) << bytes;
  fs::rename(staged, path);
}

platform::RgbaImage image_of(std::uint8_t shade) {
  return {2, 1, {shade, 0, 0, 255, 0, shade, 0, 255}};
}

std::string png_bytes(std::uint8_t shade) {
  auto png = platform::encode_png(image_of(shade));
  EXPECT_TRUE(png.ok());
  return png.ok() ? std::string(png->begin(), png->end()) : std::string();
}

// The history on storage, a simulated desktop whose opener records what it opens, and the
// watch's checks on a runtime that follows the manual clock.
class EditorBridgeTest : public tests::HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    desktop_ = tavrelo::testing::make_sim_platform(temp_, clock_);
    ASSERT_TRUE(desktop_);
    folder_ = *desktop_->known_folders().temp_folder() / ("tavrelo_editor_" + std::to_string(::geteuid()));
  }

  void TearDown() override {
    runtime_->wait_idle();
    HistoryTest::TearDown();
  }

  std::int64_t store(std::string content, std::string type = "Text",
                     std::optional<std::string> image = std::nullopt) {
    auto id = add_clipboard_entry(
        {std::move(content), std::move(type), "notepad.exe", std::move(image), std::nullopt, std::nullopt});
    EXPECT_TRUE(id.ok()) << id.error_text();
    return id.ok() ? *id : -1;
  }

  Status open(std::int64_t id) {
    return open_clipboard_in_editor(id, {desktop_->opener(), desktop_->known_folders()}, {*runtime_, clock_});
  }

  // Opens the entry and answers the file the desktop was asked to edit.
  fs::path open_ok(std::int64_t id) {
    const auto before = opened().size();
    const Status opened_entry = open(id);
    EXPECT_TRUE(opened_entry.ok()) << opened_entry.error_text();
    const auto requests = opened();
    EXPECT_EQ(requests.size(), before + 1);
    if (requests.size() != before + 1) return {};
    EXPECT_EQ(requests.back().kind, "edit");
    return requests.back().target;
  }

  std::vector<OpenRequest> opened() { return desktop_->sim()->open_requests(); }

  std::string column(std::int64_t id, std::string_view name) {
    const auto values =
        rows("SELECT " + std::string(name) + " FROM clipboard_history WHERE id = " + std::to_string(id), 1);
    return values.empty() ? "missing" : values.front().front();
  }

  // Moves the clock past one check and lets it run.
  void next_check() {
    advance(kEditorPollInterval);
    runtime_->wait_idle();
  }

  std::shared_ptr<platform::Platform> desktop_;
  fs::path folder_;
};

TEST_F(EditorBridgeTest, TheFileIsNamedByTypeAndHoldsTheContent) {
  struct Case {
    std::string type;
    std::string content;
    std::string extension;
  };
  const Case cases[] = {{"Text", "plain", ".txt"},
                        {"Code", "int x;", ".txt"},
                        {"Typed", "typed words", ".txt"},
                        {"RichText", "bold words", ".html"}};
  for (const auto& c : cases) {
    const std::int64_t id = store(c.content, c.type);
    const fs::path file = open_ok(id);
    EXPECT_EQ(file, folder_ / ("tavrelo_edit_" + std::to_string(id) + c.extension)) << c.type;
    EXPECT_EQ(file_text(file), c.content) << c.type;
    EXPECT_EQ(octal_mode(fs::symlink_status(file).permissions()), "0600") << c.type;
  }
  EXPECT_EQ(octal_mode(fs::symlink_status(folder_).permissions()), "0700");
}

TEST_F(EditorBridgeTest, AnEditorSettingNeverStartsAProgram) {
  set_preference("app.default_text_editor", "/bin/sh");
  const fs::path file = open_ok(store("note"));
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(desktop_->sim()->process_launches().empty());
}

TEST_F(EditorBridgeTest, ASaveIsWrittenBackAfterTheNextCheckAndTheFileGoes) {
  const std::int64_t id = store("before");
  const fs::path file = open_ok(id);
  events_->clear();
  caches_->page_cache_drops = 0;
  save(file, "after\r\n\n");

  advance(1s);
  runtime_->wait_idle();
  EXPECT_EQ(column(id, "content"), "before");

  advance(1s);
  ASSERT_TRUE(eventually([&] { return !fs::exists(file); }));
  runtime_->wait_idle();
  EXPECT_EQ(column(id, "content"), "after");
  EXPECT_EQ(column(id, "content_hash"), clipboard_content_hash("after", "Text"));
  EXPECT_EQ(events_->payloads_of(kClipboardUpdatedEvent), (std::vector<Json>{Json(nullptr), Json(id)}));
  EXPECT_GT(caches_->page_cache_drops.load(), 0);

  // The watch has ended: a later save stays out of the entry.
  save(file, "second save");
  for (int i = 0; i < 3; ++i) next_check();
  EXPECT_EQ(column(id, "content"), "after");
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 2u);
}

TEST_F(EditorBridgeTest, AnHourWithoutASaveDeletesTheFileAndKeepsTheEntry) {
  const std::int64_t id = store("kept");
  const fs::path file = open_ok(id);
  events_->clear();
  next_check();
  EXPECT_TRUE(fs::exists(file));
  advance(kEditorWatchLimit);
  ASSERT_TRUE(eventually([&] { return !fs::exists(file); }));
  EXPECT_EQ(column(id, "content"), "kept");
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 0u);
}

TEST_F(EditorBridgeTest, ASecretIsOpenedForEditingAndProtectedWhenWrittenBack) {
  const std::int64_t id = store("password: hunter22");
  ASSERT_TRUE(column(id, "content").starts_with("dpapi:"));
  const fs::path file = open_ok(id);
  EXPECT_EQ(file_text(file), "password: hunter22");

  save(file, "password: changed99\n");
  next_check();
  ASSERT_TRUE(eventually([&] { return !fs::exists(file); }));
  runtime_->wait_idle();
  const std::string stored = column(id, "content");
  ASSERT_TRUE(stored.starts_with("dpapi:")) << "stored in the clear";
  EXPECT_EQ(sensitive_detector::dpapi_unprotect(stored), "password: changed99");
  EXPECT_EQ(column(id, "content_hash"), clipboard_content_hash("password: changed99", "Text"));

  // A value that no longer opens is not handed out in place of the secret.
  exec("UPDATE clipboard_history SET content = 'dpapi:AAAA' WHERE id = " + std::to_string(id));
  const auto before = opened().size();
  EXPECT_EQ(open(id).error_text(), kEntryNotDecrypted);
  EXPECT_EQ(opened().size(), before);
}

TEST_F(EditorBridgeTest, AnImageOpensAsItsPngAndASavedImageReplacesIt) {
  const std::string original = base64_encode(png_bytes(10));
  const std::int64_t id = store(std::string(kImageCopiedContent), "Image", original);
  const fs::path file = open_ok(id);
  EXPECT_EQ(file.filename().string(), "tavrelo_edit_" + std::to_string(id) + ".png");
  EXPECT_EQ(file_text(file), png_bytes(10));

  save(file, png_bytes(200));
  next_check();
  ASSERT_TRUE(eventually([&] { return !fs::exists(file); }));
  runtime_->wait_idle();
  const std::string replaced = column(id, "image_data");
  auto decoded = base64_decode(replaced);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(platform::decode_image(*decoded).value(), image_of(200));
  EXPECT_EQ(column(id, "content"), kImageCopiedContent);
  EXPECT_EQ(column(id, "content_hash"), clipboard_content_hash(kImageCopiedContent, "Image", replaced));
}

TEST_F(EditorBridgeTest, AnUnreadableSaveEndsTheWatchWithoutAWrite) {
  const std::string original = base64_encode(png_bytes(10));
  const std::int64_t image_id = store(std::string(kImageCopiedContent), "Image", original);
  const std::int64_t text_id = store("text entry");
  const fs::path image_file = open_ok(image_id);
  const fs::path text_file = open_ok(text_id);
  events_->clear();
  save(image_file, "not an image");
  save(text_file, std::string("bad \xff utf-8"));
  next_check();
  ASSERT_TRUE(eventually([&] { return !fs::exists(image_file) && !fs::exists(text_file); }));
  runtime_->wait_idle();
  EXPECT_EQ(column(image_id, "image_data"), original);
  EXPECT_EQ(column(text_id, "content"), "text entry");
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 0u);
}

TEST_F(EditorBridgeTest, EntriesThatCannotBeOpenedAnswerWhy) {
  EXPECT_EQ(open(4242).error_text(), kClipboardEntryNotFound);
  const std::int64_t imageless = store("[Image copied]", "Image");
  EXPECT_EQ(open(imageless).error_text(), kEntryHasNoImage);
  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(fs::exists(folder_ / ("tavrelo_edit_" + std::to_string(imageless) + ".png")));
}

// A desktop with no application for the file's type.
struct RefusingOpener final : platform::Opener {
  Status open_url(std::string_view) override { return Error("no application"); }
  Status open_path(const fs::path&) override { return Error("no application"); }
  Status edit(const fs::path&) override { return Error("no application"); }
  Status reveal(const fs::path&) override { return Error("no application"); }
};

TEST_F(EditorBridgeTest, AFileNoApplicationTakesIsNotLeftBehind) {
  const std::int64_t id = store("password: hunter22");
  RefusingOpener refusing;
  EXPECT_EQ(
      open_clipboard_in_editor(id, {refusing, desktop_->known_folders()}, {*runtime_, clock_}).error_text(),
      "no application");
  EXPECT_FALSE(fs::exists(folder_ / ("tavrelo_edit_" + std::to_string(id) + ".txt")));
}

TEST(SavedLineEnds, LineFeedsGoFirstThenCarriageReturns) {
  const std::pair<std::string, std::string> cases[] = {
      {"text", "text"},     {"text\n", "text"},       {"text\n\n\n", "text"},
      {"text\r\n", "text"}, {"text\n\r\n", "text\n"}, {"text\r\r", "text"},
      {"a\nb\n", "a\nb"},   {"\n\r", "\n"},           {"", ""}};
  for (const auto& [saved, kept] : cases) EXPECT_EQ(strip_saved_line_ends(saved), kept) << saved;
}

// The editing folder and its files, against a temporary folder another user could write into.
class EditorFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = tavrelo::testing::make_sim_platform(temp_, std::make_shared<ManualClock>());
    ASSERT_TRUE(desktop_);
    temp_folder_ = *desktop_->known_folders().temp_folder();
    folder_ = temp_folder_ / ("tavrelo_editor_" + std::to_string(::geteuid()));
  }

  Result<fs::path> write(std::string_view name, std::string_view text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return write_editor_file(desktop_->known_folders(), name, bytes);
  }

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<platform::Platform> desktop_;
  fs::path temp_folder_;
  fs::path folder_;
};

TEST_F(EditorFilesTest, NeverWritesThroughALink) {
  const fs::path elsewhere = temp_ / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, folder_);
  EXPECT_FALSE(write("tavrelo_edit_1.txt", "secret").ok());
  EXPECT_TRUE(fs::is_empty(elsewhere));

  fs::remove(folder_);
  fs::create_directory(folder_);
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read |
                               fs::perms::group_exec | fs::perms::others_exec);
  const fs::path target = temp_ / "victim.txt";
  std::ofstream(target) << "untouched";
  fs::create_symlink(target, folder_ / "tavrelo_edit_1.txt");
  auto written = write("tavrelo_edit_1.txt", "secret");
  ASSERT_TRUE(written.ok()) << written.error_text();
  EXPECT_EQ(file_text(target), "untouched");
  EXPECT_FALSE(fs::is_symlink(*written));
  EXPECT_EQ(file_text(*written), "secret");
  EXPECT_EQ(octal_mode(fs::symlink_status(folder_).permissions()), "0700");
  EXPECT_FALSE(write("../escape.txt", "x").ok());
}

TEST_F(EditorFilesTest, LeftoversOfAnEarlierRunAreRemoved) {
  auto none = remove_editor_leftovers(desktop_->known_folders());
  ASSERT_TRUE(none.ok()) << none.error_text();
  EXPECT_EQ(*none, 0u);
  ASSERT_TRUE(write("tavrelo_edit_1.txt", "a").ok());
  ASSERT_TRUE(write("tavrelo_edit_2.html", "b").ok());
  ASSERT_TRUE(write("unrelated.txt", "c").ok());
  auto removed = remove_editor_leftovers(desktop_->known_folders());
  ASSERT_TRUE(removed.ok()) << removed.error_text();
  EXPECT_EQ(*removed, 2u);
  EXPECT_FALSE(fs::exists(folder_ / "tavrelo_edit_1.txt"));
  EXPECT_FALSE(fs::exists(folder_ / "tavrelo_edit_2.html"));
  EXPECT_TRUE(fs::exists(folder_ / "unrelated.txt"));
}

}  // namespace
}  // namespace tavrelo::clipboard
