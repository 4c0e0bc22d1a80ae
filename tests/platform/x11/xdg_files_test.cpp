#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/local/file_registry.h"
#include "platform/x11/autostart_registry.h"
#include "platform/x11/xdg_folders.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace tavrelo::platform::x11 {
namespace {

using tavrelo::testing::file_text;

constexpr std::string_view kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

EnvironmentLookup fake_environment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

TEST(XdgFolders, UserDirsFileThenVariablesThenHomeFallbacks) {
  testing::TempDir home;
  std::filesystem::create_directories(home / "config");
  std::ofstream(home / "config" / "user-dirs.dirs")
      << "# written by the desktop\n"
      << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
      << "XDG_MUSIC_DIR=\"/srv/shared-music-that-is-not-used\"\n";
  XdgFolders folders(fake_environment({{"HOME", home.path().string()},
                                       {"XDG_CONFIG_HOME", (home / "config").string()},
                                       {"XDG_DATA_HOME", (home / "data").string()},
                                       {"XDG_MUSIC_DIR", (home / "Tunes").string()},
                                       {"TMPDIR", (home / "tmp").string()}}));
  const std::map<KnownFolder, std::filesystem::path> expected{
      {KnownFolder::documents, home / "Dokumente"},  // from user-dirs.dirs
      {KnownFolder::music, home / "Tunes"},          // the variable wins over the file
      {KnownFolder::downloads, home / "Downloads"},  // neither: below $HOME
      {KnownFolder::pictures, home / "Pictures"},
      {KnownFolder::local_app_data, home / "data"},
      {KnownFolder::roaming_app_data, home / "config"},
  };
  for (const auto& [folder, path] : expected) {
    const auto found = folders.path(folder);
    ASSERT_TRUE(found.ok()) << found.error_text();
    EXPECT_EQ(*found, path);
    EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
  }
  EXPECT_EQ(*folders.temp_folder(), home / "tmp");
}

TEST(XdgFolders, BaseFoldersDefaultBelowHomeAndNeedIt) {
  testing::TempDir home;
  XdgFolders folders(
      fake_environment({{"HOME", home.path().string()}, {"XDG_DATA_HOME", "relative/ignored"}}));
  EXPECT_EQ(*folders.path(KnownFolder::local_app_data), home / ".local/share");
  EXPECT_EQ(*folders.path(KnownFolder::roaming_app_data), home / ".config");

  XdgFolders homeless(fake_environment({}));
  EXPECT_EQ(homeless.path(KnownFolder::documents).error_text(), "The home folder is not known");
  EXPECT_EQ(*homeless.temp_folder(), std::filesystem::path("/tmp"));
}

class AutostartRegistryTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  local::FileRegistry settings_{dir_ / "registry.json"};
  AutostartRegistry registry_{settings_, dir_ / "autostart"};
};

TEST_F(AutostartRegistryTest, RunValuesAreDesktopEntriesThatGiveTheCommandLineBack) {
  const std::string command_line = "\"/opt/Tavrelo 2/tavrelo\" --autostart --note 100%\\done";
  ASSERT_TRUE(registry_.write(kRunKey, "Tavrelo", command_line).ok());
  const auto entry = dir_ / "autostart" / "Tavrelo.desktop";
  EXPECT_EQ(file_text(entry),
            "[Desktop Entry]\nType=Application\nName=Tavrelo\n"
            "Exec=\"/opt/Tavrelo 2/tavrelo\" --autostart --note 100%%\\\\done\n"
            "X-GNOME-Autostart-enabled=true\n");
  // The key is matched without regard to case, as registry keys are.
  const auto read = registry_.read("SOFTWARE\\microsoft\\Windows\\CurrentVersion\\RUN", "Tavrelo");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, std::optional<RegistryValue>(command_line));

  EXPECT_EQ(*registry_.remove(kRunKey, "Tavrelo"), true);
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_EQ(*registry_.remove(kRunKey, "Tavrelo"), false);
  EXPECT_EQ(*registry_.read(kRunKey, "Tavrelo"), std::nullopt);
  // Nothing of it went to the settings file.
  EXPECT_EQ(*settings_.read(kRunKey, "Tavrelo"), std::nullopt);
}

TEST_F(AutostartRegistryTest, OtherKeysUseTheSettingsFileAndBadRunValuesAreRefused) {
  ASSERT_TRUE(registry_.write("Software\\Tavrelo", "Theme", std::uint32_t{2}).ok());
  EXPECT_EQ(*settings_.read("Software\\Tavrelo", "Theme"), std::optional<RegistryValue>(std::uint32_t{2}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "autostart"));

  EXPECT_EQ(registry_.write(kRunKey, "Tavrelo", std::uint32_t{1}).error_text(),
            "An autostart entry holds a command line");
  for (const std::string name : {"", "..", "a/b"})
    EXPECT_EQ(registry_.write(kRunKey, name, std::string("x")).error_text(),
              "Invalid autostart entry name: " + name);
}

}  // namespace
}  // namespace tavrelo::platform::x11
