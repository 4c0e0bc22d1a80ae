#include "services/updater/package_signature.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "services/updater/signing_key.h"
#include "utils/base64.h"

namespace tavrelo::updater {
namespace {

using tests::SigningKey;

// Replaces line `index` of a signature file (0-based) by what `change` makes of it.
std::string with_line_changed(const std::string& signature_file, std::size_t index,
                              const std::function<std::string(std::string)>& change) {
  std::string result;
  std::size_t start = 0;
  for (std::size_t line = 0; start < signature_file.size(); ++line) {
    const std::size_t end = signature_file.find('\n', start);
    std::string text = signature_file.substr(start, end - start);
    result += (line == index ? change(text) : text) + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

class PackageSignatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = SigningKey::make();
    if (!made) GTEST_SKIP() << tests::kNoMinisign;
    key_.emplace(std::move(*made));
    testing::write_file_text(package_, std::string(100'000, 'p') + "release bytes");
  }

  tavrelo::testing::TempDir folder_;
  std::filesystem::path package_ = folder_ / "package.tar.gz";
  std::optional<SigningKey> key_;
};

TEST_F(PackageSignatureTest, BothAlgorithmsVerifyWithTheKeyInEitherForm) {
  for (const bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy: the file itself" : "prehashed: its BLAKE2b-512 digest");
    const std::string signature_file = key_->signature_file_text(package_, legacy);
    ASSERT_FALSE(signature_file.empty());
    const auto wrapped_key = key_->public_key_setting();
    const auto key_file = base64_decode(wrapped_key).value();
    EXPECT_TRUE(verify_package_signature(package_, base64_encode(signature_file), wrapped_key).ok());
    EXPECT_TRUE(
        verify_package_signature(package_, signature_file, std::string(key_file.begin(), key_file.end()))
            .ok());
  }
}

TEST_F(PackageSignatureTest, TamperedPackagesAndForgedSignaturesAreRefused) {
  const std::string good = key_->signature_file_text(package_);
  const auto other_key = SigningKey::make();
  ASSERT_TRUE(other_key);
  struct Case {
    std::string name;
    std::function<void()> tamper;  // changes the package, if anything
    std::string signature_file;
    std::string public_key;
    std::string error;
  };
  const std::string key = key_->public_key_setting();
  const std::string mismatch = "The package signature does not match the package";
  const std::string malformed = "The package signature is malformed";
  const Case cases[] = {
      {"one byte of the package changed",
       [&] { testing::write_file_text(package_, std::string(100'000, 'p') + "release bytez"); }, good, key,
       mismatch},
      {"the package cut short", [&] { std::filesystem::resize_file(package_, 50'000); }, good, key, mismatch},
      {"signed by another key", nullptr, other_key->signature_file_text(package_), key,
       "The package was signed with a different key than the one this build trusts"},
      {"checked against another key", nullptr, good, other_key->public_key_setting(),
       "The package was signed with a different key than the one this build trusts"},
      {"trusted comment edited", nullptr,
       with_line_changed(good, 2, [](std::string line) { return line + " version:9.9.9"; }), key,
       "The trusted comment of the package signature does not verify"},
      {"signature file cut after its signature line", nullptr, good.substr(0, good.find("trusted comment:")),
       key, malformed},
      {"signature line cut short", nullptr,
       with_line_changed(good, 1, [](std::string line) { return line.substr(0, line.size() - 8); }), key,
       malformed},
      {"not a signature at all", nullptr, "bm90IGEgc2lnbmF0dXJl", key, malformed},
      {"algorithm renamed", nullptr,
       with_line_changed(good, 1,
                         [](std::string line) {
                           auto bytes = base64_decode(line).value();
                           bytes[1] = 'X';
                           return base64_encode(bytes);
                         }),
       key, "The package signature uses an unsupported algorithm"},
      {"key that is no key", nullptr, good,
       "c29tZXRoaW5nIGVsc2U=", "The updater public key is not a valid signing key"},
  };
  const std::string original = std::string(100'000, 'p') + "release bytes";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::write_file_text(package_, original);
    if (c.tamper) c.tamper();
    const auto verified = verify_package_signature(package_, base64_encode(c.signature_file), c.public_key);
    ASSERT_FALSE(verified.ok());
    EXPECT_EQ(verified.error_text(), c.error);
  }
}

}  // namespace
}  // namespace tavrelo::updater
