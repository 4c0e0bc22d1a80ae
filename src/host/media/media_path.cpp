#include "host/media/media_path.h"

#include "host/server/url_text.h"
#include "utils/utf8.h"

namespace tavrelo::host {

std::string decode_media_path(std::string_view encoded) {
  // "+" is never a hex digit, so turning it into a blank first cannot change a "%XX" sequence,
  // and a "+" spelled "%2B" stays a "+".
  std::string blanks(encoded);
  for (char& c : blanks) {
    if (c == '+') c = ' ';
  }
  std::string decoded = utf8::to_valid(percent_decode(blanks));
  decoded.erase(0, decoded.find_first_not_of('/'));
  return decoded;
}

std::filesystem::path media_file_path(std::string_view decoded) {
  return std::filesystem::path("/") / std::filesystem::path(decoded);
}

}  // namespace tavrelo::host
