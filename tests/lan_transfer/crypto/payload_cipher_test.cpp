#include "lan_transfer/crypto/payload_cipher.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

namespace tavrelo::lan_transfer {
namespace {

PayloadKey test_key(std::uint8_t seed) {
  PayloadKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(seed + i * 7);
  return key;
}

Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

class PayloadCipherTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_GE(sodium_init(), 0); }
  const PayloadKey key_ = test_key(3);
};

TEST_F(PayloadCipherTest, SealedLayoutOpensWithAnIndependentImplementation) {
  for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{1} << 20}) {
    Bytes plaintext(length);
    for (std::size_t i = 0; i < length; ++i) plaintext[i] = static_cast<std::uint8_t>(i * 31 + 5);
    auto sealed = encrypt_lan_payload(key_, plaintext);
    ASSERT_TRUE(sealed.ok()) << sealed.error_text();
    ASSERT_EQ(sealed->size(), length + kSealOverheadBytes);

    // nonce | ciphertext | tag, empty associated data
    Bytes opened(length);
    unsigned long long opened_length = 0;
    ASSERT_EQ(crypto_aead_chacha20poly1305_ietf_decrypt(
                  opened.data(), &opened_length, nullptr, sealed->data() + kPayloadNonceBytes,
                  sealed->size() - kPayloadNonceBytes, nullptr, 0, sealed->data(), key_.data()),
              0)
        << length;
    EXPECT_EQ(opened, plaintext);

    auto ours = decrypt_lan_payload(key_, *sealed);
    ASSERT_TRUE(ours.ok()) << ours.error_text();
    EXPECT_EQ(*ours, plaintext);
  }
}

TEST_F(PayloadCipherTest, OpensWhatTheIndependentImplementationSealed) {
  const Bytes plaintext = bytes_of(R"({"groups":[],"snippets":[]})");
  Bytes sealed(kPayloadNonceBytes + plaintext.size() + kPayloadTagBytes);
  randombytes_buf(sealed.data(), kPayloadNonceBytes);
  unsigned long long written = 0;
  crypto_aead_chacha20poly1305_ietf_encrypt(sealed.data() + kPayloadNonceBytes, &written, plaintext.data(),
                                            plaintext.size(), nullptr, 0, nullptr, sealed.data(),
                                            key_.data());
  auto opened = decrypt_lan_payload(key_, sealed);
  ASSERT_TRUE(opened.ok()) << opened.error_text();
  EXPECT_EQ(*opened, plaintext);
}

TEST_F(PayloadCipherTest, EverySealDrawsAFreshNonce) {
  auto first = encrypt_lan_payload(key_, std::string_view("same text"));
  auto second = encrypt_lan_payload(key_, std::string_view("same text"));
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_NE(Bytes(first->begin(), first->begin() + kPayloadNonceBytes),
            Bytes(second->begin(), second->begin() + kPayloadNonceBytes));
  EXPECT_NE(*first, *second);
  EXPECT_EQ(*decrypt_lan_payload(key_, *first), *decrypt_lan_payload(key_, *second));
}

TEST_F(PayloadCipherTest, ShortPayloadsFailByLength) {
  auto empty_sealed = encrypt_lan_payload(key_, std::string_view());
  ASSERT_TRUE(empty_sealed.ok());
  ASSERT_EQ(empty_sealed->size(), 28u);
  auto opened = decrypt_lan_payload(key_, *empty_sealed);
  ASSERT_TRUE(opened.ok()) << opened.error_text();
  EXPECT_TRUE(opened->empty());

  for (std::size_t length = 0; length < 28; ++length) {
    const Bytes truncated(empty_sealed->begin(), empty_sealed->begin() + static_cast<std::ptrdiff_t>(length));
    auto result = decrypt_lan_payload(key_, truncated);
    ASSERT_FALSE(result.ok()) << length;
    if (length < 12)
      EXPECT_EQ(result.error_text(), "Payload too short") << length;
    else
      EXPECT_EQ(result.error_text().rfind("Decryption/Authentication failed: ", 0), 0u)
          << result.error_text();
  }
}

TEST_F(PayloadCipherTest, AnyChangedByteOrKeyFailsTheOpening) {
  auto sealed = encrypt_lan_payload(key_, std::string_view("snippet text"));
  ASSERT_TRUE(sealed.ok());
  for (std::size_t i = 0; i < sealed->size(); ++i) {
    Bytes changed = *sealed;
    changed[i] ^= 0x01;
    auto result = decrypt_lan_payload(key_, changed);
    ASSERT_FALSE(result.ok()) << "byte " << i;
    EXPECT_EQ(result.error_text().rfind("Decryption/Authentication failed: ", 0), 0u);
  }
  EXPECT_FALSE(decrypt_lan_payload(test_key(4), *sealed).ok());
}

}  // namespace
}  // namespace tavrelo::lan_transfer
