#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/connection.h"

namespace tavrelo::clipboard {

// The rows a narrowed search reads, around its bound query: those whose indexed text holds all
// of the query's trigrams, and every text too long for the index. The two parts never share a
// row, since the index leaves the long texts out, so each candidate comes once.
inline constexpr std::string_view kCandidatesBeforeQuery =
    "SELECT rowid AS id FROM clipboard_history_search WHERE clipboard_history_search MATCH ";
inline constexpr std::string_view kCandidatesAfterQuery =
    " UNION ALL SELECT id FROM clipboard_history WHERE length(content) > 20000";

// When a search reads the rows the index names and when it scans the history in result order,
// which stops as soon as the page is full. Both give the same page; only their cost differs.
struct SearchLimits {
  // Up to this many candidates are read directly: fewer rows than a scan would pass.
  std::int64_t few_candidates = 4000;
  // With more, the scan runs first, for at most this many SQLite instructions (about five per
  // row passed, so some 20,000 rows, a few milliseconds): a term found all over the history
  // fills the page within a few thousand rows.
  std::int64_t scan_instructions = 100'000;
  // When the scan runs out, up to this many candidates are still read directly (the matches lie
  // far down the history); beyond it the scan runs to the end, which then costs less.
  std::int64_t many_candidates = 50'000;
};

// The full-text query of the trigram index that every match of the LIKE body
// "%" + `search` + "%" satisfies: each trigram of the runs of three or more characters between
// the wildcards "%" and "_", all required. None when no run is that long, when the text is not
// valid UTF-8, or when it holds a NUL (SQLite's LIKE stops reading its pattern there).
std::optional<std::string> trigram_query(std::string_view search);

// How many candidate rows the trigram query names, counted up to `cap` + 1 only; none when the
// index cannot be read.
std::optional<std::int64_t> count_candidates(database::Connection& connection, const std::string& query,
                                             std::int64_t cap);

// Interrupts the statements of `connection` once they have run `instructions` SQLite
// instructions in all, for as long as it lives; the interrupted statement fails.
class ScanBudget {
 public:
  ScanBudget(database::Connection& connection, std::int64_t instructions);
  ~ScanBudget();
  ScanBudget(const ScanBudget&) = delete;
  ScanBudget& operator=(const ScanBudget&) = delete;

  // Whether it interrupted a statement: its failure says nothing about the database.
  bool spent() const { return spent_; }

 private:
  static int on_progress(void* budget);

  database::Connection& connection_;
  std::int64_t checks_left_;
  bool spent_ = false;
};

}  // namespace tavrelo::clipboard
