#include "services/updater/package_signature.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "utils/base64.h"

namespace tavrelo::updater {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::size_t kAlgorithmBytes = 2;
constexpr std::size_t kKeyIdBytes = 8;
constexpr std::size_t kPublicKeyBytes = 32;
constexpr std::size_t kSignatureBytes = 64;
constexpr std::size_t kBlake2bBytes = 64;
constexpr std::size_t kReadPiece = 1 << 16;

struct PublicKey {
  std::array<std::uint8_t, kKeyIdBytes> key_id{};
  std::array<std::uint8_t, kPublicKeyBytes> key{};
};

struct Signature {
  std::string algorithm;
  std::array<std::uint8_t, kKeyIdBytes> key_id{};
  std::array<std::uint8_t, kSignatureBytes> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, kSignatureBytes> global_signature{};
};

// The text of a key or signature file: given as it is, or wrapped in base64.
std::optional<std::string> unwrapped_text(std::string_view given) {
  while (!given.empty() && (given.back() == '\n' || given.back() == '\r' || given.back() == ' '))
    given.remove_suffix(1);
  if (given.starts_with(kUntrustedPrefix)) return std::string(given);
  auto decoded = base64_decode(given);
  if (!decoded) return std::nullopt;
  return std::string(decoded->begin(), decoded->end());
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& out, std::span<const std::uint8_t> bytes) {
  std::copy_n(bytes.begin(), N, out.begin());
}

Result<PublicKey> parse_public_key(std::string_view given) {
  const Error invalid("The updater public key is not a valid signing key");
  const auto text = unwrapped_text(given);
  if (!text) return invalid;
  const auto lines = lines_of(*text);
  if (lines.size() < 2 || !lines[0].starts_with(kUntrustedPrefix)) return invalid;
  const auto decoded = base64_decode(lines[1]);
  if (!decoded || decoded->size() != kAlgorithmBytes + kKeyIdBytes + kPublicKeyBytes) return invalid;
  if ((*decoded)[0] != 'E' || (*decoded)[1] != 'd') return invalid;
  PublicKey key;
  copy_into(key.key_id, std::span(*decoded).subspan(kAlgorithmBytes, kKeyIdBytes));
  copy_into(key.key, std::span(*decoded).subspan(kAlgorithmBytes + kKeyIdBytes));
  return key;
}

Result<Signature> parse_signature(std::string_view given) {
  const Error invalid("The package signature is malformed");
  const auto text = unwrapped_text(given);
  if (!text) return invalid;
  const auto lines = lines_of(*text);
  if (lines.size() < 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix))
    return invalid;
  const auto line = base64_decode(lines[1]);
  const auto global = base64_decode(lines[3]);
  if (!line || line->size() != kAlgorithmBytes + kKeyIdBytes + kSignatureBytes) return invalid;
  if (!global || global->size() != kSignatureBytes) return invalid;
  Signature signature;
  signature.algorithm.assign(line->begin(), line->begin() + kAlgorithmBytes);
  copy_into(signature.key_id, std::span(*line).subspan(kAlgorithmBytes, kKeyIdBytes));
  copy_into(signature.signature, std::span(*line).subspan(kAlgorithmBytes + kKeyIdBytes));
  signature.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  copy_into(signature.global_signature, *global);
  return signature;
}

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct MdFree {
  void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

bool ed25519_verifies(const PublicKey& key, std::span<const std::uint8_t> message,
                      std::span<const std::uint8_t, kSignatureBytes> signature) {
  const std::unique_ptr<EVP_PKEY, PkeyFree> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.key.data(), key.key.size()));
  const std::unique_ptr<EVP_MD_CTX, MdContextFree> context(EVP_MD_CTX_new());
  if (!pkey || !context) return false;
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(),
                          message.size()) == 1;
}

Result<Bytes> blake2b_512_of_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error("Failed to read the downloaded package");
  const std::unique_ptr<EVP_MD, MdFree> md(EVP_MD_fetch(nullptr, "BLAKE2B-512", nullptr));
  const std::unique_ptr<EVP_MD_CTX, MdContextFree> context(EVP_MD_CTX_new());
  if (!md || !context || EVP_DigestInit_ex(context.get(), md.get(), nullptr) != 1)
    return Error("BLAKE2b-512 is not available");
  std::vector<char> piece(kReadPiece);
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
    EVP_DigestUpdate(context.get(), piece.data(), static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return Error("Failed to read the downloaded package");
  Bytes digest(kBlake2bBytes);
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != kBlake2bBytes)
    return Error("BLAKE2b-512 is not available");
  return digest;
}

Result<Bytes> whole_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error("Failed to read the downloaded package");
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Error("Failed to read the downloaded package");
  return bytes;
}

}  // namespace

Result<std::string> verify_package_signature(const fs::path& package, std::string_view signature_text,
                                             std::string_view public_key_text) {
  TAVRELO_ASSIGN_OR_RETURN(const PublicKey key, parse_public_key(public_key_text));
  TAVRELO_ASSIGN_OR_RETURN(const Signature signature, parse_signature(signature_text));
  if (signature.key_id != key.key_id)
    return Error("The package was signed with a different key than the one this build trusts");

  Bytes message;
  if (signature.algorithm == "ED") {
    TAVRELO_ASSIGN_OR_RETURN(message, blake2b_512_of_file(package));
  } else if (signature.algorithm == "Ed") {
    TAVRELO_ASSIGN_OR_RETURN(message, whole_file(package));
  } else {
    return Error("The package signature uses an unsupported algorithm");
  }
  if (!ed25519_verifies(key, message, signature.signature))
    return Error("The package signature does not match the package");

  Bytes signed_comment(signature.signature.begin(), signature.signature.end());
  signed_comment.insert(signed_comment.end(), signature.trusted_comment.begin(),
                        signature.trusted_comment.end());
  if (!ed25519_verifies(key, signed_comment, signature.global_signature))
    return Error("The trusted comment of the package signature does not verify");
  return signature.trusted_comment;
}

}  // namespace tavrelo::updater
