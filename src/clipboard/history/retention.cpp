#include "clipboard/history/retention.h"

#include <charconv>

#include "database/preference_store.h"
#include "sensitive_detector/text_spans.h"
#include "utils/ascii.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard {

namespace {

std::optional<std::string_view> unit_name(std::string_view unit) {
  const std::string lowered = ascii::lower(unit);
  if (lowered == "day" || lowered == "days") return " days";
  if (lowered == "month" || lowered == "months") return " months";
  if (lowered == "year" || lowered == "years") return " years";
  return std::nullopt;
}

}  // namespace

std::string retention_modifier(std::string_view retention) {
  const auto words = sensitive_detector::split_unicode_space(retention);
  if (words.size() >= 2) {
    std::int64_t count = 0;
    std::string_view number = words[0].text;
    if (number.starts_with('+')) number.remove_prefix(1);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    const auto unit = unit_name(words[1].text);
    if (error == std::errc() && end == number.data() + number.size() && count >= 1 && unit)
      return "-" + std::to_string(count) + std::string(*unit);
  }
  return "-" + std::string(kDefaultRetention);
}

Result<std::int64_t> apply_clipboard_retention(database::Connection& connection, std::string_view retention,
                                               Clock::WallTime now) {
  // Both sides go through datetime(), so every stored form of the time compares the same way;
  // "now" is the program's clock, not SQLite's.
  TAVRELO_ASSIGN_OR_RETURN(auto statement,
                           connection.prepare("DELETE FROM clipboard_history WHERE datetime(created_at) < "
                                              "datetime(?2, ?1)"));
  TAVRELO_TRY(statement.bind_text(1, retention_modifier(retention)));
  TAVRELO_TRY(statement.bind_text(2, format_rfc3339(now)));
  TAVRELO_TRY(statement.run());
  return connection.changes();
}

std::string read_retention(database::Connection& connection) {
  auto value = database::read_preference(connection, kRetentionPreference);
  if (value.ok() && value->has_value()) return **value;
  return std::string(kDefaultRetention);
}

}  // namespace tavrelo::clipboard
