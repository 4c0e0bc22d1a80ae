#include "commands/windows/downloads_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "database/preference_store.h"
#include "database/storage_init.h"
#include "platform/sim/sim_desktop.h"
#include "services/downloads/downloads_folder.h"
#include "services/downloads/downloads_watcher.h"
#include "support/commands_on_storage.h"
#include "support/sim_platform.h"

namespace tavrelo::downloads {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The desktop's downloads folder, which a test can take away.
class SwitchableFolders final : public platform::KnownFolders {
 public:
  explicit SwitchableFolders(fs::path downloads) : downloads_(std::move(downloads)) {}
  Result<fs::path> path(platform::KnownFolder) override {
    if (!available) return Error("The folder is not available");
    return downloads_;
  }
  Result<fs::path> temp_folder() override { return fs::temp_directory_path(); }
  Result<fs::path> home() override { return downloads_.parent_path(); }
  std::atomic<bool> available{true};

 private:
  fs::path downloads_;
};

class DownloadsCommandsTest : public testing::CommandsOnStorageTest {
 protected:
  DownloadsCommandsTest() : CommandsOnStorageTest(commands::register_downloads_commands) {
    fs::create_directories(downloads_ / "invoices");
    set_downloads_desktop({folders_,
                           std::shared_ptr<const platform::PathTexts>(desktop_, &desktop_->path_texts()),
                           std::shared_ptr<platform::Clipboard>(desktop_, &desktop_->clipboard()),
                           std::shared_ptr<platform::Opener>(desktop_, &desktop_->opener())});
  }
  ~DownloadsCommandsTest() override { set_downloads_desktop({}); }

  fs::path write(const fs::path& folder, const fs::path& relative, int age_seconds) {
    const fs::path path = folder / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "data";
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(age_seconds));
    return path;
  }

  std::vector<std::string> fetched(Json args) {
    std::vector<std::string> names;
    for (const Json& file : ok("fetch_downloads", std::move(args))) names.push_back(file.at("filename"));
    return names;
  }

  std::shared_ptr<platform::Platform> desktop_{testing::make_sim_platform(temp_, clock_)};
  fs::path downloads_ = temp_ / "profile" / "Downloads";
  std::shared_ptr<SwitchableFolders> folders_ = std::make_shared<SwitchableFolders>(downloads_);
};

TEST_F(DownloadsCommandsTest, FetchListsTheCachedFilesAndWalksOnlyWhenForcedOrEmpty) {
  write(downloads_, "old.pdf", 300);
  write(downloads_, "invoices/pdf-summary.txt", 200);
  write(downloads_, "photo.png", 100);

  const Json first = ok("fetch_downloads", {{"offset", 0}, {"limit", 1}, {"forceRefresh", true}});
  ASSERT_EQ(first.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : first[0].items()) keys.push_back(key);
  EXPECT_THAT(keys, ElementsAre("absolute_path", "filename", "relative_path", "size_formatted", "is_image",
                                "modified_ms"));
  EXPECT_EQ(first[0].at("absolute_path"), (downloads_ / "photo.png").string());
  EXPECT_EQ(first[0].at("is_image"), true);

  EXPECT_THAT(fetched({{"search", "PDF"}, {"offset", 0}, {"limit", 10}}),
              ElementsAre("pdf-summary.txt", "old.pdf"));
  EXPECT_EQ(fetched({{"search", nullptr}, {"offset", 1}, {"limit", 10}, {"forceRefresh", nullptr}}),
            (std::vector<std::string>{"pdf-summary.txt", "old.pdf"}));

  write(downloads_, "new.zip", 1);
  EXPECT_EQ(fetched({{"offset", 0}, {"limit", 10}}).size(), 3u) << "the cache answers";
  EXPECT_EQ(fetched({{"offset", 0}, {"limit", 10}, {"forceRefresh", true}}).front(), "new.zip");

  EXPECT_FALSE(call("fetch_downloads", {{"offset", -1}, {"limit", 10}}).ok());
  EXPECT_FALSE(call("fetch_downloads", {{"limit", 10}}).ok());
}

TEST_F(DownloadsCommandsTest, AForcedFetchWithoutAFolderFailsEvenWithAList) {
  write(downloads_, "a.pdf", 10);
  ok("fetch_downloads", {{"offset", 0}, {"limit", 10}, {"forceRefresh", true}});
  folders_->available = false;
  const auto forced = call("fetch_downloads", {{"offset", 0}, {"limit", 10}, {"forceRefresh", true}});
  ASSERT_FALSE(forced.ok());
  EXPECT_EQ(forced.error_text(), "Downloads directory not found");
  EXPECT_EQ(fetched({{"offset", 0}, {"limit", 10}}), std::vector<std::string>{"a.pdf"});
  const auto refreshed = call("refresh_downloads_cache_from_settings");
  ASSERT_FALSE(refreshed.ok());
  EXPECT_EQ(refreshed.error_text(), "Downloads directory not found");
}

TEST_F(DownloadsCommandsTest, PathCommandsRefuseAnythingNotInsideTheFolder) {
  const fs::path inside = write(downloads_, "a.pdf", 10);
  const fs::path sibling = write(temp_ / "profile" / "Downloads2", "b.pdf", 10);
  fs::create_symlink(sibling, downloads_ / "link-out.pdf");
  const std::string refused[] = {sibling.string(), (downloads_ / "link-out.pdf").string(),
                                 (downloads_ / ".." / "Downloads2" / "b.pdf").string(),
                                 (downloads_ / "missing.pdf").string()};
  for (const char* command : {"insert_downloaded_file", "copy_downloaded_path", "open_downloaded_location"}) {
    for (const std::string& path : refused) {
      const auto result = call(command, {{"absolutePath", path}});
      ASSERT_FALSE(result.ok()) << command << " " << path;
      EXPECT_EQ(result.error_text(), "Invalid or unauthorized download path") << command << " " << path;
    }
  }
  folders_->available = false;
  EXPECT_EQ(call("copy_downloaded_path", {{"absolutePath", inside.string()}}).error_text(),
            "Invalid or unauthorized download path");
  EXPECT_TRUE(desktop_->sim()->open_requests().empty());
}

// The desktop gets the checked file's own path, never the text the page sent.
TEST_F(DownloadsCommandsTest, CopyAndRevealActOnTheCheckedPathInTheDesktopsForms) {
  const fs::path file = write(downloads_, "invoices/a b.pdf", 10);
  const std::string sent =
      "  \"" + (downloads_ / "invoices" / ".." / "invoices" / "a b.pdf").string() + "\" ";
  const std::string canonical = fs::canonical(file).string();
  std::string windows_form = canonical;
  std::replace(windows_form.begin(), windows_form.end(), '/', '\\');

  EXPECT_EQ(ok("copy_downloaded_path", {{"absolutePath", sent}}), Json(nullptr));
  EXPECT_EQ(desktop_->sim()->clipboard_text(), "\"" + windows_form + "\"");

  EXPECT_EQ(ok("open_downloaded_location", {{"absolutePath", sent}}), Json(nullptr));
  const auto requests = desktop_->sim()->open_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, "reveal");
  EXPECT_EQ(requests[0].target, canonical);
}

TEST_F(DownloadsCommandsTest, RefreshReadsTheChangedSettingAndAddsAWatcherGeneration) {
  ASSERT_TRUE(database::initialize_storage(data_dir_).database_ready);
  const fs::path chosen = temp_ / "chosen";
  write(chosen, "from-setting.txt", 5);
  write(downloads_, "known.txt", 5);
  ASSERT_TRUE(database::write_preference(kDownloadFolderPreference, " " + chosen.string() + " ").ok());
  const std::uint64_t generation = downloads_watcher_generation().load();
  EXPECT_EQ(ok("refresh_downloads_cache_from_settings"), Json(nullptr));
  EXPECT_EQ(downloads_watcher_generation().load(), generation + 1);
  EXPECT_EQ(fetched({{"offset", 0}, {"limit", 10}}), std::vector<std::string>{"from-setting.txt"});

  ASSERT_TRUE(database::write_preference(kDownloadFolderPreference, (temp_ / "gone").string()).ok());
  EXPECT_EQ(ok("refresh_downloads_cache_from_settings"), Json(nullptr));
  EXPECT_EQ(fetched({{"offset", 0}, {"limit", 10}}), std::vector<std::string>{"known.txt"});
}

}  // namespace
}  // namespace tavrelo::downloads
