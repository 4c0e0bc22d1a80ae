#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "utils/result.h"

// Byte layouts of the standard clipboard formats.
namespace tavrelo::platform {

// Unicode text: UTF-16LE with one terminating zero unit. Decoding stops at the first zero unit.
Bytes encode_unicode_text(std::string_view utf8);
std::u16string decode_unicode_text(std::span<const std::uint8_t> data);

// A device-independent bitmap with a 124-byte version 5 header, 32-bit BGRA rows bottom-up.
Bytes encode_dib_v5(const RgbaImage& image);
// Reads 40-, 108- and 124-byte headers with 24- or 32-bit pixels, bottom-up or top-down.
Result<RgbaImage> decode_dib(std::span<const std::uint8_t> data);

// A file drop list: a 20-byte header (list offset 20, drop point 0,0, wide characters) and the
// UTF-16 paths, each ending in a zero unit, with one more zero unit after the last.
Bytes encode_file_drop(const std::vector<std::u16string>& paths);
Result<std::vector<std::u16string>> decode_file_drop(std::span<const std::uint8_t> data);

}  // namespace tavrelo::platform
