#include "host/media/media_type.h"

#include <array>
#include <utility>

namespace tavrelo::host {

namespace {

// The first match wins.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kTypesBySuffix{{
    {".mp3", "audio/mpeg"},
    {".wav", "audio/wav"},
    {".ogg", "audio/ogg"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".webp", "image/webp"},
    {".mp4", "video/mp4"},
}};

}  // namespace

std::string_view media_content_type(std::string_view path) {
  for (const auto& [suffix, type] : kTypesBySuffix) {
    if (path.ends_with(suffix)) return type;
  }
  return "application/octet-stream";
}

}  // namespace tavrelo::host
