#include "lan_transfer/crypto/payload_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <string>

#include "utils/random.h"

namespace tavrelo::lan_transfer {

namespace {

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// RFC 8439 section 2.8: 2^38 - 64 bytes under one nonce.
constexpr std::uint64_t kMaxPlaintextBytes = (std::uint64_t{1} << 38) - 64;
// EVP updates take an int length, so long inputs go through in pieces.
constexpr std::size_t kUpdateChunk = std::size_t{1} << 30;

Error encryption_error(std::string_view reason) {
  return Error(std::string(kEncryptionFailedPrefix) + std::string(reason));
}
Error decryption_error(std::string_view reason) {
  return Error(std::string(kDecryptionFailedPrefix) + std::string(reason));
}

// Runs the cipher over `input` into `output` (same length) in int-sized pieces.
bool update_in_pieces(EVP_CIPHER_CTX* context, const std::uint8_t* input, std::size_t length,
                      std::uint8_t* output) {
  std::size_t done = 0;
  while (done < length) {
    const std::size_t piece = std::min(kUpdateChunk, length - done);
    int written = 0;
    if (EVP_CipherUpdate(context, output + done, &written, input + done, static_cast<int>(piece)) != 1 ||
        static_cast<std::size_t>(written) != piece)
      return false;
    done += piece;
  }
  return true;
}

CipherContext start_cipher(const PayloadKey& key, const std::uint8_t* nonce, bool encrypt) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return nullptr;
  if (EVP_CipherInit_ex(context.get(), EVP_chacha20_poly1305(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) !=
          1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_SET_IVLEN, static_cast<int>(kPayloadNonceBytes),
                          nullptr) != 1 ||
      EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.data(), nonce, encrypt ? 1 : 0) != 1)
    return nullptr;
  return context;
}

}  // namespace

Result<Bytes> encrypt_lan_payload(const PayloadKey& key, std::span<const std::uint8_t> plaintext) {
  PayloadNonce nonce{};
  fill_secure_random(nonce);
  return encrypt_lan_payload_with_nonce(key, nonce, plaintext);
}

Result<Bytes> encrypt_lan_payload_with_nonce(const PayloadKey& key, const PayloadNonce& nonce,
                                             std::span<const std::uint8_t> plaintext) {
  if (plaintext.size() > kMaxPlaintextBytes) return encryption_error("plaintext too long");
  Bytes sealed(kSealOverheadBytes + plaintext.size());
  std::copy(nonce.begin(), nonce.end(), sealed.begin());
  std::uint8_t* ciphertext = sealed.data() + kPayloadNonceBytes;
  std::uint8_t* tag = ciphertext + plaintext.size();

  CipherContext context = start_cipher(key, nonce.data(), true);
  if (!context) return encryption_error("cipher set-up failed");
  if (!update_in_pieces(context.get(), plaintext.data(), plaintext.size(), ciphertext))
    return encryption_error("cipher update failed");
  // The AEAD's final step writes no bytes; the buffer only satisfies the interface.
  std::array<std::uint8_t, kPayloadTagBytes> unused{};
  int final_length = 0;
  if (EVP_CipherFinal_ex(context.get(), unused.data(), &final_length) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_GET_TAG, static_cast<int>(kPayloadTagBytes), tag) != 1)
    return encryption_error("tag computation failed");
  return sealed;
}

Result<Bytes> encrypt_lan_payload(const PayloadKey& key, std::string_view plaintext) {
  return encrypt_lan_payload(
      key, std::span(reinterpret_cast<const std::uint8_t*>(plaintext.data()), plaintext.size()));
}

Result<Bytes> decrypt_lan_payload(const PayloadKey& key, std::span<const std::uint8_t> sealed) {
  if (sealed.size() < kPayloadNonceBytes) return Error(std::string(kPayloadTooShort));
  if (sealed.size() < kSealOverheadBytes) return decryption_error("missing authentication tag");
  const std::size_t length = sealed.size() - kSealOverheadBytes;
  const std::uint8_t* nonce = sealed.data();
  const std::uint8_t* ciphertext = nonce + kPayloadNonceBytes;
  // The tag is copied: the EVP control call takes a non-const buffer.
  std::array<std::uint8_t, kPayloadTagBytes> tag{};
  std::copy_n(ciphertext + length, kPayloadTagBytes, tag.begin());

  CipherContext context = start_cipher(key, nonce, false);
  if (!context) return decryption_error("cipher set-up failed");
  Bytes plaintext(length);
  if (!update_in_pieces(context.get(), ciphertext, length, plaintext.data()) ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_SET_TAG, static_cast<int>(kPayloadTagBytes),
                          tag.data()) != 1) {
    OPENSSL_cleanse(plaintext.data(), plaintext.size());
    return decryption_error("cipher update failed");
  }
  std::array<std::uint8_t, kPayloadTagBytes> unused{};
  int final_length = 0;
  if (EVP_CipherFinal_ex(context.get(), unused.data(), &final_length) != 1) {
    OPENSSL_cleanse(plaintext.data(), plaintext.size());
    return decryption_error("tag mismatch");
  }
  return plaintext;
}

}  // namespace tavrelo::lan_transfer
