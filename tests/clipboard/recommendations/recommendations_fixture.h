#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "clipboard/support/history_fixture.h"

namespace tavrelo::clipboard::tests {

// The history fixture with history rows and snippets written straight into the database, and the
// stored recommendations read back.
class RecommendationTest : public HistoryTest {
 protected:
  struct Entry {
    std::string content;
    std::int64_t use_count = 0;
    std::string type = "Text";
    std::chrono::hours age = std::chrono::hours(1);
    std::vector<float> embedding = {};
  };

  void add_entry(const Entry& entry);
  void add_snippet(const std::string& text);
  // Rows of snippet_recommendations ordered by representative text: hash, text, count,
  // dismissed, created_at, last_seen_at.
  std::vector<std::vector<std::string>> recommendations();
  std::string now_text() const;

 private:
  int snippets_ = 0;
};

}  // namespace tavrelo::clipboard::tests
