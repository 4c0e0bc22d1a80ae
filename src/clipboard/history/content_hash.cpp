#include "clipboard/history/content_hash.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "clipboard/history/content_types.h"
#include "sensitive_detector/text_spans.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::uint8_t kStrTerminator = 0xFF;

struct MacFree {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextFree {
  void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};
using MacContext = std::unique_ptr<EVP_MAC_CTX, MacContextFree>;

// A context keyed and set to 1 compression and 3 finalisation rounds, made once; each hash works
// on a duplicate, so threads never share a context.
const EVP_MAC_CTX& keyed_template() {
  static const MacContext context = [] {
    const std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, "SIPHASH", nullptr));
    MacContext made(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr);
    std::array<unsigned char, 16> key{};
    std::size_t size = 8;
    unsigned int c_rounds = 1;
    unsigned int d_rounds = 3;
    const OSSL_PARAM params[] = {OSSL_PARAM_size_t(OSSL_MAC_PARAM_SIZE, &size),
                                 OSSL_PARAM_uint(OSSL_MAC_PARAM_C_ROUNDS, &c_rounds),
                                 OSSL_PARAM_uint(OSSL_MAC_PARAM_D_ROUNDS, &d_rounds), OSSL_PARAM_END};
    if (!made || EVP_MAC_init(made.get(), key.data(), key.size(), params) != 1) {
      std::fputs("SipHash-1-3 is not available from the crypto library\n", stderr);
      std::abort();
    }
    return made;
  }();
  return *context;
}

}  // namespace

std::uint64_t siphash13(std::span<const std::uint8_t> bytes) {
  MacContext context(EVP_MAC_CTX_dup(&keyed_template()));
  std::array<unsigned char, 8> out{};
  std::size_t written = 0;
  if (!context || EVP_MAC_update(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_MAC_final(context.get(), out.data(), &written, out.size()) != 1) {
    std::fputs("SipHash-1-3 failed\n", stderr);
    std::abort();
  }
  std::uint64_t value = 0;
  for (std::size_t i = out.size(); i-- > 0;) value = (value << 8) | out[i];
  return value;
}

std::string canonical_clipboard_text(std::string_view content, std::string_view content_type,
                                     const std::optional<std::string>& image_data) {
  if (content_type == kImageType) return image_data ? *image_data : std::string(content);
  std::string without_returns;
  without_returns.reserve(content.size());
  for (char c : content)
    if (c != '\r') without_returns.push_back(c);
  return std::string(sensitive_detector::trim_unicode_space(without_returns));
}

std::string clipboard_content_hash(std::string_view content, std::string_view content_type,
                                   const std::optional<std::string>& image_data) {
  std::string canonical = canonical_clipboard_text(content, content_type, image_data);
  canonical.push_back(static_cast<char>(kStrTerminator));
  const std::uint64_t hash =
      siphash13({reinterpret_cast<const std::uint8_t*>(canonical.data()), canonical.size()});
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(hash));
  return std::string(hex.data(), 16);
}

}  // namespace tavrelo::clipboard
