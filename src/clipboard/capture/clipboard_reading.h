#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/types.h"

// Reading what another program put on the clipboard. Every failure reads as "no such content".
namespace tavrelo::clipboard {

inline constexpr std::size_t kMaxHtmlFormatBytes = 1'048'576;

// The fragment that the "HTML Format" header's StartFragment/EndFragment byte offsets mark; none
// when the header is missing or broken, the offsets fall outside the data, or the fragment is
// blank.
std::optional<std::string> parse_html_fragment(std::span<const std::uint8_t> data);

// The clipboard image as PNG in standard base64; none without an image or when it cannot be
// encoded.
std::optional<std::string> png_base64(const platform::RgbaImage& image);

}  // namespace tavrelo::clipboard
