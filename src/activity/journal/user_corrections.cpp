#include "activity/journal/user_corrections.h"

#include "utils/utf8.h"

namespace tavrelo::activity {
namespace {

constexpr int kCorrectionsInPrompt = 10;

}  // namespace

std::string corrections_block(database::Connection& connection) {
  auto query = connection.prepare(
      "SELECT old_value, new_value FROM user_corrections ORDER BY created_at DESC LIMIT ?1");
  if (!query || !query->bind_int64(1, kCorrectionsInPrompt).ok()) return {};
  std::string lines;
  for (;;) {
    const auto has_row = query->step();
    if (!has_row) return {};
    if (!*has_row) break;
    lines += "- Mistake: '" + query->column_text(0) + "'. Correction: '" + query->column_text(1) + "'.\n";
  }
  const std::string_view text = utf8::trim_white_space(lines);
  if (text.empty()) return {};
  return "\nUser Corrections (Do NOT repeat these false claims):\n" + std::string(text) + "\n";
}

Status store_user_correction(database::Connection& connection, const UserCorrection& correction,
                             std::string_view created_at) {
  TAVRELO_ASSIGN_OR_RETURN(auto insert,
                           connection.prepare("INSERT INTO user_corrections (journal_id, correction_type, "
                                              "old_value, new_value, created_at)\n"
                                              "                 VALUES (?1, ?2, ?3, ?4, ?5)"));
  TAVRELO_TRY(insert.bind_text(1, correction.journal_id));
  TAVRELO_TRY(insert.bind_text(2, correction.correction_type));
  TAVRELO_TRY(insert.bind_text(3, correction.old_value));
  TAVRELO_TRY(insert.bind_text(4, correction.new_value));
  TAVRELO_TRY(insert.bind_text(5, created_at));
  return insert.run();
}

}  // namespace tavrelo::activity
