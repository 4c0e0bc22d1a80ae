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

constexpr std::size_t kSaltedPrefixBytes = kHeaderBytes + 16;
// 2100-01-01: a date no test reaches, in seconds and in milliseconds.
constexpr std::int64_t kFarSeconds = 4'102'444'800;
constexpr std::int64_t kFarMilliseconds = kFarSeconds * 1000;

using Key = std::array<std::uint8_t, 32>;

// The keys computed by libsodium alone, as another installation would: the plain digest of the
// first layout, and one PBKDF2-HMAC-SHA256 block of 600,000 rounds for the salted one.
Key sodium_key(std::string_view passphrase) {
  Key key{};
  crypto_hash_sha256(key.data(), reinterpret_cast<const unsigned char*>(passphrase.data()),
                     passphrase.size());
  return key;
}

Key sodium_hmac(std::string_view passphrase, const Bytes& message) {
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(passphrase.data()),
                              passphrase.size());
  crypto_auth_hmacsha256_update(&state, message.data(), message.size());
  Key mac{};
  crypto_auth_hmacsha256_final(&state, mac.data());
  return mac;
}

Key sodium_salted_key(std::string_view passphrase, const Bytes& salt) {
  Bytes block = salt;
  block.insert(block.end(), {0, 0, 0, 1});
  Key round = sodium_hmac(passphrase, block);
  Key key = round;
  for (int i = 1; i < 600'000; ++i) {
    round = sodium_hmac(passphrase, Bytes(round.begin(), round.end()));
    for (std::size_t b = 0; b < key.size(); ++b) key[b] ^= round[b];
  }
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
      {"hunter2", kFarMilliseconds, "correct horse"},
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
    EXPECT_EQ(file.size(), kSaltedPrefixBytes + 12 + 16 + json.size());
    EXPECT_EQ(std::string(file.begin(), file.begin() + kHeaderBytes), "TAVRELO-SECURE-SEND-V2\n");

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
  EXPECT_NE(part(a, 23, 39), part(b, 23, 39)) << "salt";
  EXPECT_NE(part(a, 39, 51), part(b, 39, 51)) << "nonce";
  EXPECT_NE(part(a, 51, a.size() - 16), part(b, 51, b.size() - 16));
  EXPECT_NE(part(a, a.size() - 16, a.size()), part(b, b.size() - 16, b.size()));
}

TEST_F(SecureSendTest, FixedNonceFileOpensWithAnIndependentImplementation) {
  lan_transfer::PayloadNonce nonce{};
  for (std::size_t i = 0; i < nonce.size(); ++i) nonce[i] = static_cast<std::uint8_t>(0xA0 + i);
  SecureSendSalt salt{};
  for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<std::uint8_t>(0x10 + i);
  const auto file = seal_secure_send({"s3cret \"pw\"", kFarSeconds}, "shared words", nonce, salt);
  ASSERT_TRUE(file.ok()) << file.error_text();

  const std::string json = R"({"secret":"s3cret \"pw\"","expiration_date":4102444800})";
  ASSERT_EQ(file->size(), kSaltedPrefixBytes + 12 + json.size() + 16);
  EXPECT_EQ(Bytes(file->begin(), file->begin() + kHeaderBytes), bytes_of("TAVRELO-SECURE-SEND-V2\n"));
  EXPECT_EQ(Bytes(file->begin() + kHeaderBytes, file->begin() + kSaltedPrefixBytes),
            Bytes(salt.begin(), salt.end()));
  EXPECT_EQ(Bytes(file->begin() + kSaltedPrefixBytes, file->begin() + kSaltedPrefixBytes + 12),
            Bytes(nonce.begin(), nonce.end()));

  std::string opened(json.size(), '\0');
  unsigned long long opened_length = 0;
  const auto key = sodium_salted_key("shared words", Bytes(salt.begin(), salt.end()));
  ASSERT_EQ(crypto_aead_chacha20poly1305_ietf_decrypt(
                reinterpret_cast<unsigned char*>(opened.data()), &opened_length, nullptr,
                file->data() + kSaltedPrefixBytes + 12, file->size() - kSaltedPrefixBytes - 12, nullptr, 0,
                file->data() + kSaltedPrefixBytes, key.data()),
            0);
  EXPECT_EQ(opened, json);

  // The same inputs give the same bytes: the salt and the nonce are the only randomness.
  EXPECT_EQ(*seal_secure_send({"s3cret \"pw\"", kFarSeconds}, "shared words", nonce, salt), *file);
}

TEST_F(SecureSendTest, OpensFilesAnotherInstallationWrote) {
  struct Case {
    std::string json;
    std::string answer;  // the payload as answered, or the error text
  };
  const std::vector<Case> cases{
      {R"({"secret":"a","expiration_date":4102444800})", R"({"secret":"a","expiration_date":4102444800})"},
      {R"({"expiration_date":-1,"note":"x","secret":"b"})", R"({"secret":"b","expiration_date":-1})"},
      {R"(["c",0])", R"({"secret":"c","expiration_date":0})"},
      {R"({"secret":"d","expiration_date":1767225599})", "Secure Send file has expired"},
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
  Bytes short_salt = bytes_of(kSecureSendSaltedHeader);
  short_salt.resize(kSaltedPrefixBytes - 1, 7);
  Bytes unsalted_nonce_only = good;
  unsalted_nonce_only.resize(kSaltedPrefixBytes + 12);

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
      {"next version", bytes_of("TAVRELO-SECURE-SEND-V3\n"), "Passphrase", "Invalid Secure Send file header"},
      {"header only", bytes_of(kSecureSendHeader), "Passphrase", "Payload too short"},
      {"salted header only", bytes_of(kSecureSendSaltedHeader), "Passphrase", "Payload too short"},
      {"salt cut short", short_salt, "Passphrase", "Payload too short"},
      {"salted nonce without tag", unsalted_nonce_only, "Passphrase", "Decryption/Authentication failed: "},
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

TEST(SecureSendExpiry, TheDateIsSecondsOrMillisecondsAndZeroOrLessSetsNone) {
  const Clock::WallTime now{std::chrono::seconds(1'767'225'600)};
  const std::int64_t now_s = 1'767'225'600;
  const std::int64_t now_ms = now_s * 1000;
  const std::pair<std::int64_t, bool> cases[] = {
      {now_s - 1, true}, {now_s, true},       {now_s + 1, false}, {now_ms - 1, true},
      {now_ms, true},    {now_ms + 1, false}, {1, true},          {100'000'000'000, false},
      {0, false},        {-1, false},         {INT64_MIN, false}, {INT64_MAX, false},
  };
  for (const auto& [date, expired] : cases) EXPECT_EQ(secure_send_expired({"s", date}, now), expired) << date;
}

TEST_F(SecureSendTest, AnExpiredFileIsNotOpened) {
  const std::int64_t now_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(clock_->now().time_since_epoch()).count();
  const fs::path path = folder_ / "soon.tsend";
  ASSERT_TRUE(create(path, "pw", "pass", now_ms + 60'000).ok());
  EXPECT_EQ(open(path, "pass")->at("secret"), "pw");
  clock_->advance(std::chrono::seconds(60));
  EXPECT_EQ(open(path, "pass").error_text(), "Secure Send file has expired");
  EXPECT_TRUE(open(path, "wrong").error_text().starts_with("Decryption/Authentication failed: "))
      << "the passphrase is checked before the date is shown to matter";
}

// The live database, its key files and anything else of the data folder stay the program's own,
// whichever way the path reaches them.
TEST_F(SecureSendTest, NothingIsWrittenInsideTheDataFolder) {
  const Bytes database_before = read_bytes(data_dir_ / "tavrelo.db");
  fs::create_directory_symlink(data_dir_, temp_ / "link-to-data");
  for (const fs::path& path :
       {data_dir_ / "tavrelo.db", data_dir_ / "new.tsend", data_dir_, folder_ / ".." / "data" / "tavrelo.db",
        temp_ / "link-to-data" / "tavrelo.db", temp_ / "link-to-data" / "sub" / "f"}) {
    EXPECT_EQ(create(path, "s", "p", 0).error_text(),
              "Secure Send files cannot be written inside the data folder")
        << path;
  }
  EXPECT_EQ(read_bytes(data_dir_ / "tavrelo.db"), database_before);
  EXPECT_FALSE(fs::exists(data_dir_ / "new.tsend"));
  EXPECT_EQ(ok("vault_has_pin"), Json(false)) << "the database still answers";
  // A folder whose name only begins like the data folder's is another folder.
  fs::create_directory(temp_ / "data-copies");
  EXPECT_TRUE(create(temp_ / "data-copies" / "f", "s", "p", 0).ok());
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
  EXPECT_EQ(create(data_dir_ / "refused", "s", "", 1).error_text(),
            "Secure Send passphrase must not be empty")
      << "the passphrase is checked before anything else";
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
