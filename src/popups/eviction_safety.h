#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// What the pages of the windows that hold unsaved work ("main", "ai-creator-menu") last said
// about being closed while hidden, judged against the window's generation: a destroyed window's
// page can no longer speak for its successor.
namespace tavrelo::magic_menu {

struct EvictionSafetyReport {
  std::uint64_t generation = 0;
  std::uint64_t revision = 0;
  bool initialized = false;
  bool dirty = false;
  bool busy = false;
  bool pending = false;
  bool safe_to_evict = false;

  // Initialized, nothing dirty, busy or pending, and the page's own verdict agrees.
  bool is_safe() const { return initialized && !dirty && !busy && !pending && safe_to_evict; }
};

struct ReportAck {
  bool accepted = false;
  bool stale_generation = false;
};

// True for the labels whose pages report.
bool is_reporting_label(std::string_view label);

// Thread-safe; the lock is held for map work only.
class EvictionSafety {
 public:
  // 0 for a label that never advanced, and for every label that does not report.
  std::uint64_t current_generation(std::string_view label) const;
  // The generation a page fetches before it reports. Also drops the label's stored report: a
  // reloaded page numbers its reports from 1 again and would otherwise be refused until it passed
  // the old page's count.
  std::uint64_t fetch_generation(std::string_view label);
  // Advances a reporting label's generation and drops its stored report.
  void bump_generation(std::string_view label);
  // Whether the label's stored report, under its current generation, says safe.
  bool is_safe(std::string_view label) const;
  // Stores the report when it speaks for the current generation and is newer than the stored one.
  ReportAck store(std::string_view label, const EvictionSafetyReport& report);

 private:
  struct Entry {
    std::uint64_t generation = 0;
    std::optional<EvictionSafetyReport> report;
  };

  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace tavrelo::magic_menu
