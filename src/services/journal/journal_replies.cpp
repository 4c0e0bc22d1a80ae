#include "services/journal/journal_replies.h"

#include "utils/utf8.h"

namespace tavrelo::journal {

std::string journal_title(const Result<std::string>& reply, std::string_view day_text) {
  if (!reply) return "Journal Entry for " + std::string(day_text);
  std::string_view title = utf8::trim_white_space(*reply);
  while (title.starts_with('"')) title.remove_prefix(1);
  while (title.ends_with('"')) title.remove_suffix(1);
  return std::string(title);
}

std::string journal_emoji(const Result<std::string>& reply, std::string_view fallback) {
  if (!reply) return std::string(fallback);
  const std::string valid = utf8::to_valid(utf8::trim_white_space(*reply));
  if (valid.empty()) return std::string(fallback);
  return std::string(utf8::first_chars(valid, 1));
}

}  // namespace tavrelo::journal
