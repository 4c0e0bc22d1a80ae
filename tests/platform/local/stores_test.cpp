#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/local/file_credential_store.h"
#include "platform/local/file_key_protection.h"
#include "platform/local/file_registry.h"
#include "platform/local/profile_folders.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace tavrelo::platform::local {
namespace {

using tavrelo::testing::file_text;

TEST(CredentialStoreTest, CredentialsPersistProtectedAndCanBeRemoved) {
  tavrelo::testing::TempDir temp;
  FileKeyProtection protection(temp.path());
  const Credential key{"TavreloActivityKey", "TavreloApp", Bytes{0, 1, 2, 250, 'k', 'e', 'y'}};
  {
    FileCredentialStore store(temp.path(), protection);
    EXPECT_EQ(store.read("TavreloActivityKey").value_or(Credential{}), std::nullopt);
    ASSERT_TRUE(store.write(key).ok());
    ASSERT_TRUE(store.write(Credential{"Other", "me", Bytes{'o'}}).ok());
  }
  const std::string stored = file_text(temp / ".keys" / "credentials.json");
  EXPECT_NE(stored.find("dpapi:"), std::string::npos);
  EXPECT_EQ(stored.find("\x01\x02"), std::string::npos);

  FileCredentialStore reopened(temp.path(), protection);
  EXPECT_EQ(reopened.read("TavreloActivityKey").value_or(std::nullopt), key);
  Credential replaced = key;
  replaced.secret = Bytes{9};
  ASSERT_TRUE(reopened.write(replaced).ok());
  EXPECT_EQ(reopened.read("TavreloActivityKey").value_or(std::nullopt), replaced);
  EXPECT_EQ(reopened.remove("TavreloActivityKey").value_or(false), true);
  EXPECT_EQ(reopened.remove("TavreloActivityKey").value_or(true), false);
  EXPECT_EQ(reopened.read("Other").value_or(std::nullopt)->user_name, "me");
}

TEST(CredentialStoreTest, ARefusingStoreWritesNothing) {
  tavrelo::testing::TempDir temp;
  FileKeyProtection protection(temp.path());
  FileCredentialStore store(temp.path(), protection);
  store.refuse_writes(true);
  const auto written = store.write(Credential{"t", "u", Bytes{1}});
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error_text(), "The credential store is unavailable or locked");
  store.refuse_writes(false);
  EXPECT_EQ(store.read("t").value_or(Credential{}), std::nullopt);
}

TEST(RegistryTest, TypedValuesPersistAndNamesIgnoreCase) {
  tavrelo::testing::TempDir temp;
  const auto file = temp / "registry.json";
  constexpr std::string_view kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  {
    FileRegistry registry(file);
    ASSERT_TRUE(
        registry.write(kRun, "Tavrelo", RegistryValue(std::string("\"C:\\t.exe\" --autostart"))).ok());
    ASSERT_TRUE(registry.write("Software\\Tavrelo", "Count", RegistryValue(std::uint32_t{42})).ok());
    ASSERT_TRUE(registry.write("Software\\Tavrelo", "Blob", RegistryValue(Bytes{0, 255, 7})).ok());
  }
  FileRegistry registry(file);
  EXPECT_EQ(
      registry.read("SOFTWARE\\microsoft\\windows\\currentversion\\run", "tavrelo").value_or(std::nullopt),
      RegistryValue(std::string("\"C:\\t.exe\" --autostart")));
  EXPECT_EQ(registry.read("Software\\Tavrelo", "Count").value_or(std::nullopt),
            RegistryValue(std::uint32_t{42}));
  EXPECT_EQ(registry.read("Software\\Tavrelo", "Blob").value_or(std::nullopt),
            RegistryValue(Bytes{0, 255, 7}));
  EXPECT_EQ(registry.read("Software\\Tavrelo", "Missing").value_or(RegistryValue{}), std::nullopt);
  EXPECT_EQ(registry.read("Software\\Nothing", "Count").value_or(RegistryValue{}), std::nullopt);

  EXPECT_EQ(registry.remove(kRun, "TAVRELO").value_or(false), true);
  EXPECT_EQ(registry.remove(kRun, "Tavrelo").value_or(true), false);
  EXPECT_EQ(FileRegistry(file).read(kRun, "Tavrelo").value_or(RegistryValue{}), std::nullopt);
}

TEST(RegistryTest, ADamagedFileIsReportedNotOverwritten) {
  tavrelo::testing::TempDir temp;
  std::ofstream(temp / "registry.json") << "{not json";
  FileRegistry registry(temp / "registry.json");
  EXPECT_FALSE(registry.read("k", "v").ok());
  EXPECT_FALSE(registry.write("k", "v", RegistryValue(std::uint32_t{1})).ok());
  EXPECT_EQ(file_text(temp / "registry.json"), "{not json");
}

TEST(KnownFoldersTest, FoldersLieBelowTheProfileAndExist) {
  tavrelo::testing::TempDir temp;
  ProfileFolders folders(temp.path());
  const std::pair<KnownFolder, std::filesystem::path> expected[] = {
      {KnownFolder::documents, temp / "Documents"},
      {KnownFolder::downloads, temp / "Downloads"},
      {KnownFolder::local_app_data, temp / "AppData" / "Local"},
      {KnownFolder::roaming_app_data, temp / "AppData" / "Roaming"},
  };
  for (const auto& [folder, path] : expected) {
    EXPECT_EQ(folders.path(folder).value_or(""), path);
    EXPECT_TRUE(std::filesystem::is_directory(path));
  }
  EXPECT_EQ(folders.temp_folder().value_or(""), temp / "AppData" / "Local" / "Temp");
  folders.set_unavailable(KnownFolder::downloads, true);
  EXPECT_FALSE(folders.path(KnownFolder::downloads).ok());
  folders.set_unavailable(KnownFolder::downloads, false);
  EXPECT_TRUE(folders.path(KnownFolder::downloads).ok());
}

}  // namespace
}  // namespace tavrelo::platform::local
