#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrelo::clipboard {

// SipHash-1-3 with a zero key: a fast 64-bit hash, not a cryptographic one.
std::uint64_t siphash13(std::span<const std::uint8_t> bytes);

// What de-duplication compares: for "Image" the image data (else the content), for every other
// type the content without carriage returns, trimmed.
std::string canonical_clipboard_text(std::string_view content, std::string_view content_type,
                                     const std::optional<std::string>& image_data);

// 16 lower-case hexadecimal digits of SipHash-1-3 over the canonical text and one 0xFF byte.
std::string clipboard_content_hash(std::string_view content, std::string_view content_type,
                                   const std::optional<std::string>& image_data = std::nullopt);

}  // namespace tavrelo::clipboard
