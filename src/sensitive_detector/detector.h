#pragma once

// Room src/sensitive_detector: secrets found and masked. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <string_view>

// Decides whether a text holds a sensitive value. Nothing here logs or keeps the text it examines.
namespace tavrelo::sensitive_detector {

inline constexpr double kDefaultEntropyThreshold = 4.5;
inline constexpr std::size_t kMinTokenBytes = 32;
inline constexpr std::size_t kMaxTokenBytes = 128;

// True when one of the category patterns matches anywhere, or a white-space separated word looks
// like a secret token.
bool is_sensitive_text(std::string_view text);

// A 32 to 128 byte word of letters, digits and "+-/=_" with at least 4.5 bits of entropy per
// byte; never a version-4 UUID or a 40-digit hexadecimal hash.
bool looks_like_secret_token(std::string_view word);

// The token test with another entropy threshold: only the length, the allowed bytes and the
// entropy count (no UUID or hash exclusion). The default threshold runs `looks_like_secret_token`.
bool token_is_secret(std::string_view token, double threshold);

// Bits per byte; 0 for an empty input.
double shannon_entropy(std::string_view bytes);

}  // namespace tavrelo::sensitive_detector
