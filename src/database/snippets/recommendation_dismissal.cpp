#include "database/snippets/recommendation_dismissal.h"

#include <unordered_set>

#include "utils/utf8.h"

namespace tavrelo::database {

namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// One scalar value of valid UTF-8 starting at `at`; `length` receives its byte count.
char32_t decode_at(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  return value;
}

}  // namespace

std::string collapse_whitespace(std::string_view raw) {
  const std::string text = utf8::to_valid(raw);
  std::string out;
  out.reserve(text.size());
  bool in_run = false;
  for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
    const char32_t c = decode_at(text, at, length);
    if (c == U'\r') continue;
    if (is_white_space(c)) {
      in_run = true;
      continue;
    }
    if (in_run && !out.empty()) out += ' ';
    in_run = false;
    out.append(text, at, length);
  }
  return out;
}

Status dismiss_matching_recommendations(Connection& connection, const std::vector<std::string>& texts,
                                        const SensitiveTextMasker& mask) {
  if (texts.empty()) return {};
  std::unordered_set<std::string> wanted;
  for (const auto& text : texts) {
    wanted.insert(collapse_whitespace(text));
    if (mask) wanted.insert(collapse_whitespace(mask(text)));
  }
  std::vector<std::string> hashes;
  {
    TAVRELO_ASSIGN_OR_RETURN(
        Statement select,
        connection.prepare("SELECT cluster_hash, representative_text FROM snippet_recommendations WHERE is_dismissed = 0"));
    for (;;) {
      TAVRELO_ASSIGN_OR_RETURN(bool has_row, select.step());
      if (!has_row) break;
      if (wanted.contains(collapse_whitespace(select.column_text(1)))) hashes.push_back(select.column_text(0));
    }
  }
  if (hashes.empty()) return {};
  TAVRELO_ASSIGN_OR_RETURN(
      Statement update,
      connection.prepare("UPDATE snippet_recommendations SET is_dismissed = 1 WHERE cluster_hash = ?1 AND is_dismissed = 0"));
  for (const auto& hash : hashes) {
    update.reset();
    TAVRELO_TRY(update.bind_text(1, hash));
    TAVRELO_TRY(update.run());
  }
  return {};
}

}  // namespace tavrelo::database
