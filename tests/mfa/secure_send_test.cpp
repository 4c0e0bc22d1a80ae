#include "mfa/secure_send/secure_send.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_modes.h"
#include "support/file_text.h"
#include "vault_fixture.h"

namespace tavrelo::mfa::testing {
namespace {

namespace fs = std::filesystem;
using lan_transfer::Bytes;
using tavrelo::testing::file_text;

constexpr std::size_t kHeaderBytes = 23;

Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes read_bytes(const fs::path& path) {
  return bytes_of(file_text(path));
}

// The key and seal computed by libsodium alone, as another installation would.
std::array<std::uint8_t, 32> sodium_key(std::string_view passphrase) {
  std::array<std::uint8_t, 32> key{};
  crypto_hash_sha256(key.data(), reinterpret_cast<const unsigned char*>(passphrase.data()),
                     passphrase.size());
  return key;
}

Bytes sodium_file(std::string_view passphrase, std::string_view json) {
  Bytes file = bytes_of(kSecureSendHeader);
  Bytes sealed(12 + json.size() + 16);
  randombytes_buf(sealed.data(), 12);
  unsigned long long written = 0;
  const auto key = sodium_key(passphrase);
  crypto_aead_chacha20poly1305_ietf_encrypt(sealed.data() + 12, &written,
                                            reinterpret_cast<const unsigned char*>(json.data()), json.size(),
                                            nullptr, 0, nullptr, sealed.data(), key.data());
  file.insert(file.end(), sealed.begin(), sealed.end());
  return file;
}

class SecureSendTest : public VaultTest {
 protected:
  static void SetUpTestSuite() { ASSERT_GE(sodium_init(), 0); }

  Result<Json> create(const fs::path& path, const std::string& secret, std::string_view passphrase,
                      Json expiration) {
    return call("vault_secure_send_create", {{"path", path.string()},
                                             {"secret", secret},
                                             {"passphrase", passphrase},
                                             {"expirationDate", std::move(expiration)}});
  }
  Result<Json> open(const fs::path& path, std::string_view passphrase) {
    return call("vault_secure_send_open", {{"path", path.string()}, {"passphrase", passphrase}});
  }

  fs::path folder_ = temp_ / "sent";
  void SetUp() override {
    VaultTest::SetUp();
    fs::create_directories(folder_);
  }
};

TEST_F(SecureSendTest, FilesRoundTripLockedAndHaveTheExpectedSize) {
  struct Case {
    std::string secret;
    std::int64_t expiration;
    std::string passphrase;
  };
  const std::vector<Case> cases{
      {"hunter2", 1767225600000, "correct horse"},
      {"", 0, " "},
      {"ünïcode ✓ \"quoted\"\n\\tab\t", -5, "pässphrase"},
      {std::string(5000, 'x'), INT64_MIN, "p"},
  };
  const tavrelo::testing::ScopedUmask lax(022);
  for (const Case& c : cases) {
    const fs::path path = folder_ / "secret.tsend";
    const auto created = create(path, c.secret, c.passphrase, c.expiration);
    ASSERT_TRUE(created.ok()) << created.error_text();
    EXPECT_TRUE(created->is_null());
    EXPECT_EQ(tavrelo::testing::mode_of(path), "0600");

    const std::string json = Json{{"secret", c.secret}, {"expiration_date", c.expiration}}.dump();
    const Bytes file = read_bytes(path);
    EXPECT_EQ(file.size(), kHeaderBytes + 12 + 16 + json.size());
    EXPECT_EQ(std::string(file.begin(), file.begin() + kHeaderBytes), "TAVRELO-SECURE-SEND-V1\n");

    const auto opened = open(path, c.passphrase);
    ASSERT_TRUE(opened.ok()) << opened.error_text();
    EXPECT_EQ(opened->dump(), json);
  }
  // The file is replaced whole, and no temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  EXPECT_TRUE(events_.names().empty()) << "secure send announces nothing";
}

TEST_F(SecureSendTest, EveryFileDrawsAFreshNonce) {
  ASSERT_TRUE(create(folder_ / "a", "same", "pass", 7).ok());
  ASSERT_TRUE(create(folder_ / "b", "same", "pass", 7).ok());
  const Bytes a = read_bytes(folder_ / "a");
  const Bytes b = read_bytes(folder_ / "b");
  ASSERT_EQ(a.size(), b.size());
  const auto part = [](const Bytes& file, std::size_t from, std::size_t to) {
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(from),
                 file.begin() + static_cast<std::ptrdiff_t>(to));
  };
  EXPECT_NE(part(a, 23, 35), part(b, 23, 35));
  EXPECT_NE(part(a, 35, a.size() - 16), part(b, 35, b.size() - 16));
  EXPECT_NE(part(a, a.size() - 16, a.size()), part(b, b.size() - 16, b.size()));
}

TEST_F(SecureSendTest, FixedNonceFileOpensWithAnIndependentImplementation) {
  lan_transfer::PayloadNonce nonce{};
  for (std::size_t i = 0; i < nonce.size(); ++i) nonce[i] = static_cast<std::uint8_t>(0xA0 + i);
  const auto file = seal_secure_send({"s3cret \"pw\"", 1767225600}, "shared words", nonce);
  ASSERT_TRUE(file.ok()) << file.error_text();

  const std::string json = R"({"secret":"s3cret \"pw\"","expiration_date":1767225600})";
  ASSERT_EQ(file->size(), kHeaderBytes + 12 + json.size() + 16);
  EXPECT_EQ(Bytes(file->begin(), file->begin() + kHeaderBytes), bytes_of("TAVRELO-SECURE-SEND-V1\n"));
  EXPECT_EQ(Bytes(file->begin() + kHeaderBytes, file->begin() + kHeaderBytes + 12),
            Bytes(nonce.begin(), nonce.end()));

  std::string opened(json.size(), '\0');
  unsigned long long opened_length = 0;
  const auto key = sodium_key("shared words");
  ASSERT_EQ(crypto_aead_chacha20poly1305_ietf_decrypt(
                reinterpret_cast<unsigned char*>(opened.data()), &opened_length, nullptr,
                file->data() + kHeaderBytes + 12, file->size() - kHeaderBytes - 12, nullptr, 0,
                file->data() + kHeaderBytes, key.data()),
            0);
  EXPECT_EQ(opened, json);

  // The same inputs give the same bytes: the nonce is the only randomness.
  EXPECT_EQ(*seal_secure_send({"s3cret \"pw\"", 1767225600}, "shared words", nonce), *file);
}

TEST_F(SecureSendTest, OpensFilesAnotherInstallationWrote) {
  struct Case {
    std::string json;
    std::string answer;  // the payload as answered, or the error text
  };
  const std::vector<Case> cases{
      {R"({"secret":"a","expiration_date":3})", R"({"secret":"a","expiration_date":3})"},
      {R"({"expiration_date":-1,"note":"x","secret":"b"})", R"({"secret":"b","expiration_date":-1})"},
      {R"(["c",9])", R"({"secret":"c","expiration_date":9})"},
      {R"({"secret":"a"})",
       "Invalid Secure Send payload: missing field `expiration_date` at line 1 column 14"},
      {R"({"secret":"a","expiration_date":1.5})",
       "Invalid Secure Send payload: invalid type: floating point `1.5`, expected i64 at line 1 column 35"},
      {"not json",
       "Invalid Secure Send payload: syntax error while parsing value - invalid literal at line 1 column 2"},
  };
  for (const Case& c : cases) {
    const fs::path path = folder_ / "peer.tsend";
    write_bytes(path, sodium_file("peer pass", c.json));
    const auto opened = open(path, "peer pass");
    EXPECT_EQ(opened.ok() ? opened->dump() : opened.error_text(), c.answer) << c.json;
  }
}

TEST_F(SecureSendTest, RefusalsNameTheirCause) {
  ASSERT_TRUE(create(folder_ / "good", "pw", "Passphrase", 1).ok());
  const Bytes good = read_bytes(folder_ / "good");
  Bytes crlf = bytes_of("TAVRELO-SECURE-SEND-V1\r\n");
  crlf.insert(crlf.end(), good.begin() + kHeaderBytes, good.end());
  Bytes flipped_tag = good;
  flipped_tag.back() ^= 1;
  Bytes nonce_only = bytes_of(kSecureSendHeader);
  nonce_only.resize(kHeaderBytes + 12);
  Bytes truncated_tag = good;
  truncated_tag.pop_back();

  struct Case {
    std::string name;
    Bytes file;
    std::string passphrase;
    std::string error;  // exact, or a prefix when it ends in ": "
  };
  const std::vector<Case> cases{
      {"other case", good, "passphrase", "Decryption/Authentication failed: "},
      {"empty passphrase", good, "", "Secure Send passphrase must not be empty"},
      {"crlf header", crlf, "Passphrase", "Invalid Secure Send file header"},
      {"shorter than the header", bytes_of("TAVRELO"), "Passphrase", "Invalid Secure Send file header"},
      {"empty", {}, "Passphrase", "Invalid Secure Send file header"},
      {"header only", bytes_of(kSecureSendHeader), "Passphrase", "Payload too short"},
      {"nonce without tag", nonce_only, "Passphrase", "Decryption/Authentication failed: "},
      {"flipped tag", flipped_tag, "Passphrase", "Decryption/Authentication failed: "},
      {"truncated tag", truncated_tag, "Passphrase", "Decryption/Authentication failed: "},
  };
  for (const Case& c : cases) {
    const fs::path path = folder_ / c.name;
    write_bytes(path, c.file);
    const std::string error =
        error_of("vault_secure_send_open", {{"path", path.string()}, {"passphrase", c.passphrase}});
    if (c.error.ends_with(": ")) {
      EXPECT_TRUE(error.starts_with(c.error) && error.size() > c.error.size()) << c.name << ": " << error;
    } else {
      EXPECT_EQ(error, c.error) << c.name;
    }
    EXPECT_EQ(read_bytes(path), c.file) << "a failed open changes nothing";
  }
}

TEST_F(SecureSendTest, FileAndArgumentErrors) {
  // The read comes before the passphrase check.
  EXPECT_EQ(
      error_of("vault_secure_send_open", {{"path", (folder_ / "missing").string()}, {"passphrase", ""}}),
      "Failed to read Secure Send file: No such file or directory (os error 2)");
  EXPECT_EQ(error_of("vault_secure_send_open", {{"path", folder_.string()}, {"passphrase", "p"}}),
            "Failed to read Secure Send file: Is a directory (os error 21)");
  EXPECT_EQ(create(folder_ / "no-folder" / "f", "s", "p", 1).error_text(),
            "Failed to write Secure Send file: No such file or directory (os error 2)");
  EXPECT_EQ(create(folder_ / "refused", "s", "", 1).error_text(), "Secure Send passphrase must not be empty");
  EXPECT_FALSE(fs::exists(folder_ / "refused"));

  for (const auto& [args, fragment] : std::vector<std::pair<Json, std::string>>{
           {{{"path", "x"}, {"secret", "s"}, {"passphrase", "p"}, {"expirationDate", "soon"}},
            "expirationDate"},
           {{{"path", "x"}, {"secret", "s"}, {"passphrase", "p"}, {"expirationDate", 1.5}}, "expirationDate"},
           {{{"secret", "s"}, {"passphrase", "p"}, {"expirationDate", 1}}, "missing"},
       }) {
    const std::string error = error_of("vault_secure_send_create", args);
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
    EXPECT_NE(error.find("invalid args"), std::string::npos) << error;
  }
  EXPECT_FALSE(fs::exists("x"));
}

}  // namespace
}  // namespace tavrelo::mfa::testing
