#include "setup/shortcuts/global_shortcut_failures.h"

namespace tavrelo::setup {

namespace {

std::string escaped_in_quotes(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string ShortcutRegistrationFailure::text() const {
  return key + "='" + shortcut + "' failed: " + error;
}

std::vector<std::string> failure_texts(const ShortcutFailures& failures) {
  std::vector<std::string> texts;
  texts.reserve(failures.size());
  for (const ShortcutRegistrationFailure& failure : failures) texts.push_back(failure.text());
  return texts;
}

std::string quoted_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (const std::string& text : texts) out += (out.size() > 1 ? ", " : "") + escaped_in_quotes(text);
  return out + "]";
}

}  // namespace tavrelo::setup
