// Typed and copied text through the secret detector and the masker: text in which nothing is
// redacted is left as it is, and a redaction always comes with its summary.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "sensitive_detector/detector.h"
#include "sensitive_detector/masking.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrelo::sensitive_detector;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)is_sensitive_text(text);
  const MaskedText masked = mask_sensitive_text(text);
  FUZZ_CHECK(masked.redacted || masked.text == text);
  FUZZ_CHECK(masked.redacted == masked.summary.has_value());
  return 0;
}
