#include "platform/local/key_sealing.h"

#include <openssl/evp.h>

#include <memory>
#include <string_view>

#include "utils/random.h"

namespace tavrelo::platform::local {

namespace {

constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Binds every blob to this use, so a blob of another AES-GCM user of the key never opens.
constexpr std::string_view kAssociatedData = "tavrelo data protection v1";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext new_context() {
  return CipherContext(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
}

const unsigned char* associated_data() {
  return reinterpret_cast<const unsigned char*>(kAssociatedData.data());
}

}  // namespace

Bytes new_protection_key() {
  Bytes key(kProtectionKeySize);
  fill_secure_random(key);
  return key;
}

Result<Bytes> seal_with_key(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain) {
  if (key.size() != kProtectionKeySize) return Error("Encryption failed");
  Bytes blob(kNonceSize + plain.size() + kTagSize);
  fill_secure_random(std::span(blob.data(), kNonceSize));
  auto context = new_context();
  int length = 0;
  int final_length = 0;
  if (!context ||
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), blob.data()) != 1 ||
      EVP_EncryptUpdate(context.get(), nullptr, &length, associated_data(),
                        static_cast<int>(kAssociatedData.size())) != 1 ||
      EVP_EncryptUpdate(context.get(), blob.data() + kNonceSize, &length, plain.data(),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), blob.data() + kNonceSize + length, &final_length) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                          blob.data() + kNonceSize + plain.size()) != 1)
    return Error("Encryption failed");
  return blob;
}

Result<Bytes> open_with_key(std::span<const std::uint8_t> key, std::span<const std::uint8_t> blob) {
  if (blob.size() < kNonceSize + kTagSize) return Error("The protected data is too short");
  const std::size_t cipher_size = blob.size() - kNonceSize - kTagSize;
  Bytes plain(cipher_size);
  Bytes tag(blob.end() - kTagSize, blob.end());
  auto context = new_context();
  int length = 0;
  int final_length = 0;
  if (key.size() != kProtectionKeySize || !context ||
      EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), blob.data()) != 1 ||
      EVP_DecryptUpdate(context.get(), nullptr, &length, associated_data(),
                        static_cast<int>(kAssociatedData.size())) != 1 ||
      EVP_DecryptUpdate(context.get(), plain.data(), &length, blob.data() + kNonceSize,
                        static_cast<int>(cipher_size)) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1 ||
      EVP_DecryptFinal_ex(context.get(), plain.data() + length, &final_length) != 1)
    return Error("The protected data was altered or belongs to another key");
  return plain;
}

}  // namespace tavrelo::platform::local
