#include "platform/path_texts.h"

#include <algorithm>

#include "utils/utf8.h"

namespace tavrelo::platform {

namespace {

constexpr std::string_view kVerbatimPrefix = R"(\\?\)";
std::string_view without_end_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string WindowsPathTexts::plain(std::string_view path) const {
  std::string text = utf8::to_valid(path);
  std::replace(text.begin(), text.end(), '/', '\\');
  if (std::string_view(text).starts_with(kVerbatimPrefix)) text.erase(0, kVerbatimPrefix.size());
  return text;
}

std::string WindowsPathTexts::quoted(std::string_view path) const {
  return "\"" + plain(without_end_quotes(utf8::trim_white_space(path))) + "\"";
}

std::string PosixPathTexts::quoted(std::string_view path) const {
  std::string text = "'";
  for (const char c : path) {
    if (c == '\'')
      text += R"('\'')";
    else
      text += c;
  }
  return text + "'";
}

}  // namespace tavrelo::platform
