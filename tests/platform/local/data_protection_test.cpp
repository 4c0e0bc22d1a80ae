#include "platform/data_protection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "platform/local/file_key_protection.h"
#include "support/temp_dir.h"
#include "utils/base64.h"

namespace tavrelo::platform {
namespace {

using local::FileKeyProtection;

Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 0777;
}

class DataProtectionTest : public ::testing::Test {
 protected:
  tavrelo::testing::TempDir temp_;
  FileKeyProtection protection_{temp_.path()};
};

TEST_F(DataProtectionTest, ProtectedBytesComeBackOnlyThroughUnprotect) {
  for (const std::string& plain : {std::string(), std::string("secret"), std::string(5000, 'x')}) {
    const auto blob = protection_.protect(bytes_of(plain));
    ASSERT_TRUE(blob.ok()) << blob.error_text();
    EXPECT_EQ(blob->size(), 12 + plain.size() + 16);
    if (!plain.empty()) {
      EXPECT_EQ(std::search(blob->begin(), blob->end(), plain.begin(), plain.end()), blob->end());
    }
    EXPECT_EQ(protection_.unprotect(*blob).value_or(Bytes{1}), bytes_of(plain));
  }
  EXPECT_NE(*protection_.protect(bytes_of("same")), *protection_.protect(bytes_of("same")))
      << "fresh nonce each time";
}

TEST_F(DataProtectionTest, AnyAlteredByteIsDetected) {
  const Bytes blob = *protection_.protect(bytes_of("do not touch"));
  for (std::size_t index :
       {std::size_t{0}, std::size_t{11}, std::size_t{12}, blob.size() - 17, blob.size() - 1}) {
    Bytes tampered = blob;
    tampered[index] ^= 0x01;
    EXPECT_FALSE(protection_.unprotect(tampered).ok()) << "byte " << index;
  }
  EXPECT_FALSE(protection_.unprotect(Bytes(blob.begin(), blob.begin() + 27)).ok()) << "too short";
}

TEST_F(DataProtectionTest, TheKeyIsAPrivateFileReusedByLaterInstances) {
  const Bytes blob = *protection_.protect(bytes_of("kept"));
  const auto key_path = FileKeyProtection::key_path(temp_.path());
  EXPECT_EQ(std::filesystem::file_size(key_path), 32u);
  EXPECT_EQ(mode_of(key_path), 0600u);
  EXPECT_EQ(mode_of(key_path.parent_path()), 0700u);
  FileKeyProtection later(temp_.path());
  EXPECT_EQ(later.unprotect(blob).value_or(Bytes{}), bytes_of("kept"));

  tavrelo::testing::TempDir other_user;
  FileKeyProtection stranger(other_user.path());
  EXPECT_FALSE(stranger.unprotect(blob).ok()) << "another key never opens the blob";
}

TEST_F(DataProtectionTest, InstancesRacingToCreateTheKeyAgreeOnOne) {
  tavrelo::testing::TempDir fresh;
  std::vector<Bytes> blobs(8);
  std::vector<std::thread> threads;
  for (auto& blob : blobs)
    threads.emplace_back(
        [&] { blob = FileKeyProtection(fresh.path()).protect(bytes_of("race")).value_or(Bytes{}); });
  for (auto& thread : threads) thread.join();
  FileKeyProtection reader(fresh.path());
  for (const auto& blob : blobs) EXPECT_EQ(reader.unprotect(blob).value_or(Bytes{}), bytes_of("race"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(fresh / ".keys")) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST_F(DataProtectionTest, ADamagedKeyFileIsAnErrorNotANewKey) {
  const auto key_path = FileKeyProtection::key_path(temp_.path());
  std::filesystem::create_directories(key_path.parent_path());
  std::ofstream(key_path) << "short";
  const auto blob = protection_.protect(bytes_of("x"));
  ASSERT_FALSE(blob.ok());
  EXPECT_EQ(blob.error_text(), "The data protection key is damaged");
  EXPECT_EQ(std::filesystem::file_size(key_path), 5u);
}

TEST_F(DataProtectionTest, TheTextFormIsThePrefixAndBase64OfTheBlob) {
  const auto stored = protect_text(protection_, "pässword");
  ASSERT_TRUE(stored.ok());
  ASSERT_TRUE(stored->starts_with("dpapi:"));
  const auto blob = base64_decode(stored->substr(6));
  ASSERT_TRUE(blob.ok());
  EXPECT_EQ(protection_.unprotect(*blob).value_or(Bytes{}), bytes_of("pässword"));
  EXPECT_EQ(unprotect_text(protection_, *stored).value_or(""), "pässword");

  EXPECT_FALSE(unprotect_text(protection_, stored->substr(6)).ok()) << "no prefix";
  EXPECT_FALSE(unprotect_text(protection_, "DPAPI:" + stored->substr(6)).ok())
      << "the prefix is case-sensitive";
  EXPECT_FALSE(unprotect_text(protection_, *stored + "=").ok()) << "not canonical base64";
  EXPECT_FALSE(unprotect_text(protection_, "dpapi:!!!!").ok());
}

}  // namespace
}  // namespace tavrelo::platform
