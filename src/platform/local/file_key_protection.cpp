#include "platform/local/file_key_protection.h"

#include <openssl/evp.h>

#include <memory>
#include <string_view>

#include "platform/local/private_file.h"
#include "utils/random.h"

namespace tavrelo::platform::local {

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Binds every blob to this use, so a blob of another AES-GCM user of the key never unprotects.
constexpr std::string_view kAssociatedData = "tavrelo data protection v1";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext new_context() {
  return CipherContext(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
}

const unsigned char* associated_data() {
  return reinterpret_cast<const unsigned char*>(kAssociatedData.data());
}

}  // namespace

FileKeyProtection::FileKeyProtection(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

std::filesystem::path FileKeyProtection::key_path(const std::filesystem::path& data_dir) {
  return data_dir / ".keys" / "user.key";
}

Result<Bytes> FileKeyProtection::key() {
  std::lock_guard guard(mutex_);
  if (key_) return *key_;
  const auto path = key_path(data_dir_);
  TAVRELO_TRY(ensure_private_folder(path.parent_path()));
  TAVRELO_ASSIGN_OR_RETURN(auto existing, read_file_if_present(path));
  if (!existing) {
    Bytes fresh(kKeySize);
    fill_secure_random(fresh);
    TAVRELO_TRY(create_private_file_once(path, fresh));
    // Read back: another process may have created the key first.
    TAVRELO_ASSIGN_OR_RETURN(existing, read_file_if_present(path));
  }
  if (!existing || existing->size() != kKeySize) return Error("The data protection key is damaged");
  key_ = std::move(*existing);
  return *key_;
}

Result<Bytes> FileKeyProtection::protect(std::span<const std::uint8_t> plain) {
  TAVRELO_ASSIGN_OR_RETURN(const Bytes secret, key());
  Bytes blob(kNonceSize + plain.size() + kTagSize);
  fill_secure_random(std::span(blob.data(), kNonceSize));
  auto context = new_context();
  int length = 0;
  int final_length = 0;
  if (!context ||
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, secret.data(), blob.data()) != 1 ||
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

Result<Bytes> FileKeyProtection::unprotect(std::span<const std::uint8_t> blob) {
  if (blob.size() < kNonceSize + kTagSize) return Error("The protected data is too short");
  TAVRELO_ASSIGN_OR_RETURN(const Bytes secret, key());
  const std::size_t cipher_size = blob.size() - kNonceSize - kTagSize;
  Bytes plain(cipher_size);
  Bytes tag(blob.end() - kTagSize, blob.end());
  auto context = new_context();
  int length = 0;
  int final_length = 0;
  if (!context ||
      EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, secret.data(), blob.data()) != 1 ||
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
