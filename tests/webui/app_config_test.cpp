#include "webui/app_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "utils/base64.h"

namespace tavrelo::webui {
namespace {

std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The configured key must be a minisign public-key file: a comment naming the key id, then the
// key line, 42 bytes: "Ed", the 8-byte key id (little-endian), the 32-byte Ed25519 key.
TEST(UpdaterConfig, PublicKeyIsAMinisignKeyFileWhoseCommentNamesItsKey) {
  EXPECT_EQ(kUpdater.public_key.size(), 152u);
  auto file = base64_decode(kUpdater.public_key);
  ASSERT_TRUE(file.ok()) << file.error_text();
  std::string text = text_of(*file);
  std::size_t newline = text.find('\n');
  ASSERT_NE(newline, std::string::npos);
  std::string comment = text.substr(0, newline);
  std::string key_line = text.substr(newline + 1);
  if (!key_line.empty() && key_line.back() == '\n') key_line.pop_back();

  const std::string prefix = "untrusted comment: minisign public key ";
  ASSERT_TRUE(comment.starts_with(prefix)) << comment;
  auto key = base64_decode(key_line);
  ASSERT_TRUE(key.ok()) << key.error_text();
  ASSERT_EQ(key->size(), 42u);
  EXPECT_EQ((*key)[0], 'E');
  EXPECT_EQ((*key)[1], 'd');
  std::string key_id;
  for (int i = 9; i >= 2; --i) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", (*key)[static_cast<std::size_t>(i)]);
    key_id += hex;
  }
  EXPECT_EQ(comment.substr(prefix.size()), key_id);
}

}  // namespace
}  // namespace tavrelo::webui
