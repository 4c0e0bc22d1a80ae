#include "lan_transfer/crypto/lan_identity.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "lan_transfer/crypto/identity_store.h"
#include "utils/base64.h"
#include "utils/hex.h"

namespace tavrelo::lan_transfer {
namespace {

X25519Key key_from_hex(std::string_view hex) {
  auto decoded = decode_secret_hex(hex);
  EXPECT_TRUE(decoded.ok()) << decoded.error_text();
  return decoded.ok() ? *decoded : X25519Key{};
}

// RFC 7748, section 6.1.
constexpr std::string_view kAliceSecret = "77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a";
constexpr std::string_view kAlicePublic = "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a";
constexpr std::string_view kBobSecret = "5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb";
constexpr std::string_view kBobPublic = "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f";
constexpr std::string_view kSharedSecret = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";

LocalLanIdentity identity(std::string_view secret_hex) {
  return *LocalLanIdentity::from_secret(key_from_hex(secret_hex));
}

TEST(LanIdentityTest, MatchesTheRfc7748Vectors) {
  const LocalLanIdentity alice = identity(kAliceSecret);
  const LocalLanIdentity bob = identity(kBobSecret);
  EXPECT_EQ(to_hex(alice.public_key()), kAlicePublic);
  EXPECT_EQ(to_hex(bob.public_key()), kBobPublic);

  const std::string alice_text = encode_public_key_base64(alice);
  EXPECT_EQ(alice_text.size(), 44u);
  EXPECT_EQ(alice_text, base64_encode(alice.public_key()));

  auto at_alice = derive_peer_shared_key(alice, encode_public_key_base64(bob));
  auto at_bob = derive_peer_shared_key(bob, alice_text);
  ASSERT_TRUE(at_alice.ok() && at_bob.ok());
  EXPECT_EQ(to_hex(*at_alice), kSharedSecret);
  EXPECT_EQ(*at_alice, *at_bob);
}

TEST(LanIdentityTest, AgreesWithAnIndependentImplementationOnRandomKeys) {
  ASSERT_GE(sodium_init(), 0);
  for (int round = 0; round < 8; ++round) {
    X25519Key secret{}, peer_secret{}, peer_public{};
    randombytes_buf(secret.data(), secret.size());
    randombytes_buf(peer_secret.data(), peer_secret.size());
    crypto_scalarmult_base(peer_public.data(), peer_secret.data());
    const LocalLanIdentity own = *LocalLanIdentity::from_secret(secret);

    X25519Key expected_public{}, expected_shared{};
    crypto_scalarmult_base(expected_public.data(), secret.data());
    ASSERT_EQ(crypto_scalarmult(expected_shared.data(), secret.data(), peer_public.data()), 0);
    EXPECT_EQ(own.public_key(), expected_public);
    EXPECT_EQ(*derive_peer_shared_key(own, base64_encode(peer_public)), expected_shared);
  }
}

TEST(LanIdentityTest, RefusesMalformedPeerKeys) {
  const LocalLanIdentity alice = identity(kAliceSecret);
  const std::string bob = encode_public_key_base64(identity(kBobSecret));
  const struct {
    std::string text;
    std::string error_start;
  } cases[] = {
      {bob.substr(0, 43), "Invalid base64: "},  // the padding left out
      {" " + bob, "Invalid base64: "},          // compared exactly, no trimming
      {base64_encode(Bytes(31, 7)), "Invalid public key length"},
      {base64_encode(Bytes(33, 7)), "Invalid public key length"},
      {base64_encode(Bytes(32, 0)), "Invalid peer public key"},  // a small-order point
  };
  for (const auto& [text, error_start] : cases) {
    auto result = derive_peer_shared_key(alice, text);
    ASSERT_FALSE(result.ok()) << text;
    EXPECT_EQ(result.error_text().rfind(error_start, 0), 0u) << text << " -> " << result.error_text();
  }
}

TEST(LanIdentityTest, StoredSecretTextIsDecodedStrictly) {
  const std::string valid(kAliceSecret);
  std::string with_g = valid;
  with_g[5] = 'g';
  const std::pair<std::string, std::string> failures[] = {
      {valid.substr(0, 63), "Odd number of digits"},
      {"zz" + valid.substr(0, 61), "Odd number of digits"},  // length is checked first
      {with_g, "Invalid character 'g' at position 5"},
  };
  for (const auto& [text, error] : failures) {
    auto decoded = decode_secret_hex(text);
    ASSERT_FALSE(decoded.ok()) << text;
    EXPECT_EQ(decoded.error_text(), error);
  }
  for (const std::string& wrong_length : {valid.substr(0, 62), valid + "00", std::string()})
    EXPECT_FALSE(decode_secret_hex(wrong_length).ok()) << wrong_length.size();

  std::string upper = valid;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(decode_secret_hex(upper).value_or({}), decode_secret_hex(valid).value_or({}));
}

TEST(LanIdentitySlotTest, ReadersFailUntilAnIdentityIsStored) {
  LanIdentitySlot slot;
  auto empty = slot.with_identity(
      [](const LocalLanIdentity& id) -> Result<std::string> { return encode_public_key_base64(id); });
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error_text(), "Local crypto not initialized");

  slot.store(identity(kBobSecret));
  auto filled = slot.with_identity(
      [](const LocalLanIdentity& id) -> Result<std::string> { return encode_public_key_base64(id); });
  ASSERT_TRUE(filled.ok());
  EXPECT_EQ(*filled, base64_encode(key_from_hex(kBobPublic)));
}

}  // namespace
}  // namespace tavrelo::lan_transfer
