#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/temp_dir.h"
#include "utils/base64.h"
#include "utils/random.h"
#include "utils/sha256.h"

namespace tavrelo {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(base64_encode(std::string_view(plain)), encoded);
    auto decoded = base64_decode(encoded);
    ASSERT_TRUE(decoded.ok()) << encoded << ": " << decoded.error_text();
    EXPECT_EQ(*decoded, bytes_of(plain)) << encoded;
  }
}

TEST(Base64, RoundTripsEveryByteAcrossChunkBoundaries) {
  std::vector<std::uint8_t> bytes(3 * 1024 * 1024 + 5);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  const auto text = base64_encode(bytes);
  EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
  auto back = base64_decode(text);
  ASSERT_TRUE(back.ok()) << back.error_text();
  EXPECT_EQ(*back, bytes);
}

TEST(Base64, RefusesNonCanonicalText) {
  const std::pair<const char*, const char*> cases[] = {
      {"Zm9v Yg==", "Invalid symbol 32, offset 4."},
      {"Zm9vYg==\n", "Invalid symbol 10, offset 8."},
      {"Zm9v=", "Invalid symbol 61, offset 4."},
      {"Zg=a", "Invalid symbol 97, offset 3."},
      {"Zm9vY", "Invalid input length."},
      {"Zg", "Invalid padding"},
      {"Zg=", "Invalid padding"},
      {"Zh==", "Invalid last symbol 104, offset 1."},
      {"Zm9=", "Invalid last symbol 57, offset 2."},
  };
  for (const auto& [text, message] : cases) {
    auto decoded = base64_decode(text);
    ASSERT_FALSE(decoded.ok()) << text;
    EXPECT_EQ(decoded.error_text(), message) << text;
  }
}

TEST(Base64, UrlSafeFormUsesItsOwnAlphabetWithoutPadding) {
  const std::vector<std::uint8_t> bytes{0xfb, 0xff};
  EXPECT_EQ(base64url_encode(bytes), "-_8");
  EXPECT_EQ(base64url_decode("-_8").value_or({}), bytes);
  EXPECT_EQ(base64url_decode("-_8=").value_or({}), bytes);
  EXPECT_EQ(base64url_decode("+/8").error_text(), "Invalid symbol 43, offset 0.");
}

TEST(Sha256, MatchesKnownDigestsWholeAndInPieces) {
  EXPECT_EQ(sha256_hex(std::string_view("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex(std::string_view("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  Sha256 pieces;
  pieces.update("a").update(bytes_of("b")).update("c");
  EXPECT_EQ(pieces.finish_hex(), sha256_hex(std::string_view("abc")));
  EXPECT_EQ(pieces.update("abc").finish_hex(), sha256_hex(std::string_view("abc"))) << "finish starts over";
}

TEST(Sha256, HashesFilesAndReportsMissingOnes) {
  testing::TempDir dir;
  std::string content(200 * 1024, 'x');
  std::ofstream(dir / "data.bin", std::ios::binary) << content;
  EXPECT_EQ(sha256_file_hex(dir / "data.bin").value_or("failed"), sha256_hex(content));
  EXPECT_EQ(sha256_file_hex(dir / "missing.bin").error_text(), "No such file or directory");
}

TEST(Uuid, IsARandomVersion4InCanonicalForm) {
  std::set<std::string> seen;
  for (int i = 0; i < 500; ++i) {
    const auto uuid = new_uuid_v4();
    ASSERT_TRUE(is_uuid_text(uuid)) << uuid;
    EXPECT_EQ(uuid, [&] {
      std::string lower = uuid;
      for (auto& c : lower) c = static_cast<char>(std::tolower(c));
      return lower;
    }());
    EXPECT_EQ(uuid[14], '4') << uuid;
    EXPECT_NE(std::string_view("89ab").find(uuid[19]), std::string_view::npos) << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 500u);
}

TEST(Uuid, RecognisesOnlyTheHyphenatedForm) {
  EXPECT_TRUE(is_uuid_text("0f8fad5b-d9cb-469f-a165-70867728950e"));
  EXPECT_TRUE(is_uuid_text("0F8FAD5B-D9CB-469F-A165-70867728950E"));
  for (const char* text : {"", "0f8fad5bd9cb469fa16570867728950e", "0f8fad5b-d9cb-469f-a165-70867728950",
                           "0f8fad5b-d9cb-469f-a165-70867728950e0", "../../../../../../../../../etc/passwd",
                           "0f8fad5b-d9cb-469f-a165-70867728950g", "0f8fad5b_d9cb-469f-a165-70867728950e"})
    EXPECT_FALSE(is_uuid_text(text)) << text;
}

}  // namespace
}  // namespace tavrelo
