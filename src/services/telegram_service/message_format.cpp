#include "services/telegram_service/message_format.h"

#include "utils/utf8.h"

namespace tavrelo::telegram {

namespace {

std::string escape_html(std::string_view text) {
  std::string escaped(text);
  utf8::replace_all(escaped, "&", "&amp;");
  utf8::replace_all(escaped, "<", "&lt;");
  utf8::replace_all(escaped, ">", "&gt;");
  return escaped;
}

bool is_single_address(std::string_view text) {
  const std::string_view trimmed = utf8::trim_white_space(text);
  if (!trimmed.starts_with("http://") && !trimmed.starts_with("https://")) return false;
  // Collapsing turns any inner run of white space into one blank, so a blank left means there was one.
  return utf8::collapse_white_space(trimmed).find(' ') == std::string::npos;
}

}  // namespace

std::string clipboard_text_message(std::string_view text) {
  const std::string escaped = escape_html(text);
  if (is_single_address(text)) return "<a href=\"" + escaped + "\">" + escaped + "</a>";
  return "<pre><code class=\"language-plaintext\">" + escaped + "</code></pre>";
}

}  // namespace tavrelo::telegram
