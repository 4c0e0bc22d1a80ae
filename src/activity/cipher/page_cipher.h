#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavrelo::activity {

// What unlocks an encrypted database: 32 bytes used as the cipher key itself, or any other bytes
// taken as a passphrase from which the key is derived. Wiped when it goes away.
class CipherKey {
 public:
  static CipherKey raw(std::span<const std::uint8_t> key_bytes);
  static CipherKey passphrase(std::span<const std::uint8_t> text);
  ~CipherKey();
  CipherKey(const CipherKey& other);
  CipherKey& operator=(const CipherKey&) = delete;

  bool is_raw() const { return raw_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  CipherKey(bool raw, std::span<const std::uint8_t> bytes);

  bool raw_;
  std::vector<std::uint8_t> bytes_;
};

// The page format of the encrypted database: every 4096-byte page is AES-256-CBC over its content,
// followed by a fresh IV and an HMAC-SHA512 over ciphertext, IV and the page number (little
// endian). Page 1 keeps the file's 16-byte salt in place of the SQLite header text.
class PageCipher {
 public:
  static constexpr std::size_t page_size = 4096;
  static constexpr std::size_t salt_size = 16;
  static constexpr std::size_t iv_size = 16;
  static constexpr std::size_t hmac_size = 64;
  static constexpr std::size_t reserve_size = iv_size + hmac_size;
  static constexpr int passphrase_rounds = 256'000;
  using Salt = std::array<std::uint8_t, salt_size>;

  PageCipher(const CipherKey& key, const Salt& salt);
  ~PageCipher();
  PageCipher(const PageCipher&) = delete;
  PageCipher& operator=(const PageCipher&) = delete;

  const Salt& salt() const { return salt_; }

  // `plain` and `sealed` are one page each. False only when the cipher library fails.
  bool encrypt(std::uint32_t page_number, std::span<const std::uint8_t> plain,
               std::span<std::uint8_t> sealed) const;
  // False when the page was not sealed under this key and page number (its HMAC differs).
  bool decrypt(std::uint32_t page_number, std::span<const std::uint8_t> sealed,
               std::span<std::uint8_t> plain) const;

 private:
  std::array<std::uint8_t, 32> cipher_key_{};
  std::array<std::uint8_t, 32> hmac_key_{};
  Salt salt_{};
};

}  // namespace tavrelo::activity
