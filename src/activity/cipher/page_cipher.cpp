#include "activity/cipher/page_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "utils/random.h"

namespace tavrelo::activity {
namespace {

constexpr std::uint8_t hmac_salt_mask = 0x3a;
constexpr int hmac_key_rounds = 2;
constexpr char sqlite_header_text[PageCipher::salt_size + 1] = "SQLite format 3";

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

template <std::size_t N>
void derive_key(std::span<const std::uint8_t> secret, std::span<const std::uint8_t> salt, int rounds,
                std::array<std::uint8_t, N>& out) {
  PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(secret.data()), static_cast<int>(secret.size()),
                    salt.data(), static_cast<int>(salt.size()), rounds, EVP_sha512(),
                    static_cast<int>(out.size()), out.data());
}

// Where the ciphertext of a page starts: page 1 keeps its first bytes for the salt.
std::size_t content_offset(std::uint32_t page_number) {
  return page_number == 1 ? PageCipher::salt_size : 0;
}

constexpr std::size_t content_end = PageCipher::page_size - PageCipher::reserve_size;

bool page_hmac(const std::array<std::uint8_t, 32>& key, std::uint32_t page_number,
               std::span<const std::uint8_t> sealed, std::span<std::uint8_t, PageCipher::hmac_size> out) {
  const std::size_t begin = content_offset(page_number);
  const std::size_t covered = content_end + PageCipher::iv_size - begin;
  std::array<std::uint8_t, PageCipher::page_size> message{};
  std::memcpy(message.data(), sealed.data() + begin, covered);
  for (std::size_t shift = 0; shift < 4; ++shift) {
    message[covered + shift] = static_cast<std::uint8_t>(page_number >> (8 * shift));
  }
  unsigned int length = 0;
  return HMAC(EVP_sha512(), key.data(), static_cast<int>(key.size()), message.data(), covered + 4, out.data(),
              &length) != nullptr &&
         length == PageCipher::hmac_size;
}

bool run_cbc(bool encrypting, const std::array<std::uint8_t, 32>& key, const std::uint8_t* iv,
             const std::uint8_t* in, std::uint8_t* out, std::size_t length) {
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  int written = 0;
  int final_written = 0;
  return context &&
         EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv, encrypting ? 1 : 0) &&
         EVP_CIPHER_CTX_set_padding(context.get(), 0) &&
         EVP_CipherUpdate(context.get(), out, &written, in, static_cast<int>(length)) &&
         EVP_CipherFinal_ex(context.get(), out + written, &final_written) &&
         static_cast<std::size_t>(written + final_written) == length;
}

}  // namespace

CipherKey::CipherKey(bool raw, std::span<const std::uint8_t> bytes)
    : raw_(raw), bytes_(bytes.begin(), bytes.end()) {}

CipherKey CipherKey::raw(std::span<const std::uint8_t> key_bytes) {
  return CipherKey(true, key_bytes);
}

CipherKey CipherKey::passphrase(std::span<const std::uint8_t> text) {
  return CipherKey(false, text);
}

CipherKey::CipherKey(const CipherKey& other) : raw_(other.raw_), bytes_(other.bytes_) {}

CipherKey::~CipherKey() {
  OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

PageCipher::PageCipher(const CipherKey& key, const Salt& salt) : salt_(salt) {
  if (key.is_raw() && key.bytes().size() == cipher_key_.size()) {
    std::copy(key.bytes().begin(), key.bytes().end(), cipher_key_.begin());
  } else {
    derive_key(key.bytes(), salt_, passphrase_rounds, cipher_key_);
  }
  Salt hmac_salt = salt_;
  for (auto& byte : hmac_salt) byte ^= hmac_salt_mask;
  derive_key(cipher_key_, hmac_salt, hmac_key_rounds, hmac_key_);
}

PageCipher::~PageCipher() {
  OPENSSL_cleanse(cipher_key_.data(), cipher_key_.size());
  OPENSSL_cleanse(hmac_key_.data(), hmac_key_.size());
}

bool PageCipher::encrypt(std::uint32_t page_number, std::span<const std::uint8_t> plain,
                         std::span<std::uint8_t> sealed) const {
  const std::size_t begin = content_offset(page_number);
  std::uint8_t* iv = sealed.data() + content_end;
  fill_secure_random({iv, iv_size});
  if (!run_cbc(true, cipher_key_, iv, plain.data() + begin, sealed.data() + begin, content_end - begin))
    return false;
  if (page_number == 1) std::copy(salt_.begin(), salt_.end(), sealed.begin());
  return page_hmac(hmac_key_, page_number, sealed, sealed.subspan<content_end + iv_size, hmac_size>());
}

bool PageCipher::decrypt(std::uint32_t page_number, std::span<const std::uint8_t> sealed,
                         std::span<std::uint8_t> plain) const {
  std::array<std::uint8_t, hmac_size> expected{};
  if (!page_hmac(hmac_key_, page_number, sealed, expected) ||
      CRYPTO_memcmp(expected.data(), sealed.data() + content_end + iv_size, hmac_size) != 0) {
    return false;
  }
  const std::size_t begin = content_offset(page_number);
  if (!run_cbc(false, cipher_key_, sealed.data() + content_end, sealed.data() + begin, plain.data() + begin,
               content_end - begin)) {
    return false;
  }
  if (page_number == 1) std::memcpy(plain.data(), sqlite_header_text, salt_size);
  // SQLite never writes the reserved tail, so zeros there keep every page image it checksums (log
  // frames) the same between writing and reading back.
  std::fill(plain.begin() + content_end, plain.begin() + page_size, 0);
  return true;
}

}  // namespace tavrelo::activity
