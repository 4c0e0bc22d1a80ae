#pragma once

#include <string_view>

namespace tavrelo::webui {

// The media type of a page file: by extension for the common web types (HTML, style sheets,
// scripts, JSON, SVG, icons, plain text), by the leading bytes for the rest (PNG, Ogg, WOFF2,
// WebAssembly); "application/octet-stream" when neither tells.
std::string_view content_type_for(std::string_view path, std::string_view bytes);

}  // namespace tavrelo::webui
