#include "popups/eviction_safety.h"

namespace tavrelo::magic_menu {

bool is_reporting_label(std::string_view label) {
  return label == "main" || label == "ai-creator-menu";
}

std::uint64_t EvictionSafety::current_generation(std::string_view label) const {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(label);
  return found == entries_.end() ? 0 : found->second.generation;
}

std::uint64_t EvictionSafety::fetch_generation(std::string_view label) {
  if (!is_reporting_label(label)) return 0;
  std::lock_guard lock(mutex_);
  auto& entry = entries_[std::string(label)];
  entry.report.reset();
  return entry.generation;
}

void EvictionSafety::bump_generation(std::string_view label) {
  if (!is_reporting_label(label)) return;
  std::lock_guard lock(mutex_);
  auto& entry = entries_[std::string(label)];
  ++entry.generation;
  entry.report.reset();
}

bool EvictionSafety::is_safe(std::string_view label) const {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(label);
  if (found == entries_.end() || !found->second.report) return false;
  const EvictionSafetyReport& report = *found->second.report;
  return report.generation == found->second.generation && report.is_safe();
}

ReportAck EvictionSafety::store(std::string_view label, const EvictionSafetyReport& report) {
  if (!is_reporting_label(label)) return {};
  std::lock_guard lock(mutex_);
  auto& entry = entries_[std::string(label)];
  if (report.generation != entry.generation) return {false, true};
  if (entry.report && entry.report->generation == report.generation &&
      entry.report->revision >= report.revision)
    return {};
  entry.report = report;
  return {true, false};
}

}  // namespace tavrelo::magic_menu
