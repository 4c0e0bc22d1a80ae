#include "clipboard/links/form_encoding.h"

#include <algorithm>

#include "clipboard/links/web_url.h"
#include "utils/utf8.h"

namespace tavrelo::clipboard {

std::string form_decode(std::string_view text) {
  std::string plus_as_space(text);
  std::replace(plus_as_space.begin(), plus_as_space.end(), '+', ' ');
  return utf8::to_valid(percent_decode(plus_as_space));
}

std::vector<FormPair> parse_form(std::string_view query) {
  std::vector<FormPair> pairs;
  std::size_t start = 0;
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string_view piece = query.substr(start, end - start);
    if (!piece.empty()) {
      const std::size_t equals = piece.find('=');
      pairs.emplace_back(form_decode(piece.substr(0, equals)), equals == std::string_view::npos
                                                                   ? std::string()
                                                                   : form_decode(piece.substr(equals + 1)));
    }
    start = end + 1;
  }
  return pairs;
}

}  // namespace tavrelo::clipboard
