#include "clipboard/history/history_search_index.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <vector>

#include "utils/utf8.h"

namespace tavrelo::clipboard {

namespace {

// A long pasted search text needs no more than this to narrow the rows well; each trigram
// costs one read of its row list.
constexpr std::size_t kMaxTrigrams = 12;
constexpr std::size_t kTrigramLength = 3;
// How often SQLite asks the budget whether to go on.
constexpr int kInstructionsPerCheck = 1000;

bool is_wildcard(char byte) {
  return byte == '%' || byte == '_';
}

bool starts_character(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Byte offsets of each character of a run, and of its end.
std::vector<std::size_t> character_bounds(std::string_view run) {
  std::vector<std::size_t> bounds;
  for (std::size_t i = 0; i < run.size(); ++i)
    if (starts_character(run[i])) bounds.push_back(i);
  bounds.push_back(run.size());
  return bounds;
}

// A full-text string: quoted, with quotes doubled, so that no character is an operator.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

std::optional<std::string> trigram_query(std::string_view search) {
  if (search.find('\0') != std::string_view::npos || !utf8::is_valid(search)) return std::nullopt;
  std::unordered_set<std::string_view> seen;
  std::string query;
  std::size_t run_start = 0;
  for (std::size_t end = 0; end <= search.size() && seen.size() < kMaxTrigrams; ++end) {
    if (end < search.size() && !is_wildcard(search[end])) continue;
    const std::string_view run = search.substr(run_start, end - run_start);
    run_start = end + 1;
    const auto bounds = character_bounds(run);
    for (std::size_t first = 0; first + kTrigramLength < bounds.size() && seen.size() < kMaxTrigrams;
         ++first) {
      const auto trigram = run.substr(bounds[first], bounds[first + kTrigramLength] - bounds[first]);
      if (!seen.insert(trigram).second) continue;
      if (!query.empty()) query += ' ';
      query += quoted(trigram);
    }
  }
  if (query.empty()) return std::nullopt;
  return query;
}

std::optional<std::int64_t> count_candidates(database::Connection& connection, const std::string& query,
                                             std::int64_t cap) {
  auto statement = connection.prepare("SELECT COUNT(*) FROM (" + std::string(kCandidatesBeforeQuery) + "?1" +
                                      std::string(kCandidatesAfterQuery) + " LIMIT ?2)");
  // One past the cap tells "more than the cap"; an unbounded cap needs no such row.
  const std::int64_t limit = cap < std::numeric_limits<std::int64_t>::max() ? cap + 1 : cap;
  if (!statement.ok() || !statement->bind_text(1, query).ok() || !statement->bind_int64(2, limit).ok())
    return std::nullopt;
  auto row = statement->step();
  if (!row.ok() || !*row) return std::nullopt;
  return statement->column_int64(0);
}

ScanBudget::ScanBudget(database::Connection& connection, std::int64_t instructions)
    : connection_(connection), checks_left_(std::max<std::int64_t>(1, instructions / kInstructionsPerCheck)) {
  sqlite3_progress_handler(connection_.handle(), kInstructionsPerCheck, &ScanBudget::on_progress, this);
}

ScanBudget::~ScanBudget() {
  sqlite3_progress_handler(connection_.handle(), 0, nullptr, nullptr);
}

int ScanBudget::on_progress(void* budget) {
  auto& self = *static_cast<ScanBudget*>(budget);
  if (--self.checks_left_ > 0) return 0;
  self.spent_ = true;
  return 1;
}

}  // namespace tavrelo::clipboard
