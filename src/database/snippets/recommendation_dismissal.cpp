#include "database/snippets/recommendation_dismissal.h"

#include <unordered_set>

#include "snippet_engine/types/code_points.h"
#include "utils/utf8.h"

namespace tavrelo::database {

namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::string collapse_whitespace(std::string_view raw) {
  const std::string text = utf8::to_valid(raw);
  std::string out;
  out.reserve(text.size());
  bool in_run = false;
  snippets::for_each_code_point(text, [&](char32_t c, std::string_view bytes) {
    if (c == U'\r') return;
    if (is_white_space(c)) {
      in_run = true;
      return;
    }
    if (in_run && !out.empty()) out += ' ';
    in_run = false;
    out += bytes;
  });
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
        connection.prepare(
            "SELECT cluster_hash, representative_text FROM snippet_recommendations WHERE is_dismissed = 0"));
    for (;;) {
      TAVRELO_ASSIGN_OR_RETURN(bool has_row, select.step());
      if (!has_row) break;
      if (wanted.contains(collapse_whitespace(select.column_text(1))))
        hashes.push_back(select.column_text(0));
    }
  }
  if (hashes.empty()) return {};
  TAVRELO_ASSIGN_OR_RETURN(Statement update,
                           connection.prepare("UPDATE snippet_recommendations SET is_dismissed = 1 WHERE "
                                              "cluster_hash = ?1 AND is_dismissed = 0"));
  for (const auto& hash : hashes) {
    update.reset();
    TAVRELO_TRY(update.bind_text(1, hash));
    TAVRELO_TRY(update.run());
  }
  return {};
}

}  // namespace tavrelo::database
