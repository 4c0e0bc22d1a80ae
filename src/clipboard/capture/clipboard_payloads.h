#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// Byte layouts the injectors place on the clipboard.
namespace tavrelo::clipboard {

// The "HTML Format" payload for an already trimmed fragment: a 97-byte header whose four
// offsets (8 digits each, counted in UTF-8 bytes) locate the document and the fragment, then
// the fragment wrapped in a minimal document. Without the terminating zero.
std::string build_cf_html(std::string_view fragment);

// A file drop list naming one file: the 20-byte header, the path's UTF-16 units and two zero units.
platform::Bytes build_file_drop(std::u16string_view path);

// A 40-byte-header bitmap with 24-bit rows bottom-up (blue, green, red; alpha dropped), rows
// padded to 4 bytes. Only whole rows of `rgba` are used.
platform::Bytes build_dib24(const platform::RgbaImage& rgba);

}  // namespace tavrelo::clipboard
