#pragma once

#include <string_view>

namespace tavrelo::host {

// The Content-Type of a media file by the end of its path, letters compared exactly (".MP3" is
// not ".mp3"); "application/octet-stream" for anything else.
std::string_view media_content_type(std::string_view path);

}  // namespace tavrelo::host
