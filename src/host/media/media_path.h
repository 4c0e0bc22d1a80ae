#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrelo::host {

// The route of media files: "/media/<percent-encoded absolute path>?wt=<window token>". Media
// elements send no headers of ours, so the window token rides in the query.
inline constexpr std::string_view kMediaRoutePrefix = "/media/";

// The path part of a media address decoded byte by byte: "+" is a blank, "%" and two hex digits
// the byte they spell, a "%" without two hex digits after it stays as it is (and the characters
// after it are decoded on their own). Invalid UTF-8 becomes U+FFFD; leading "/" are removed.
std::string decode_media_path(std::string_view encoded);

// The file a decoded media path names. Paths here are absolute Linux paths, so an address may
// carry "/home/…" encoded whole ("%2Fhome%2F…") or with its slashes kept; both decode to the
// same text without its leading "/", and the file is that text read from the root ("/" + text).
std::filesystem::path media_file_path(std::string_view decoded);

}  // namespace tavrelo::host
