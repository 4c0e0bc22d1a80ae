#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/local_dates.h"
#include "utils/result.h"

// What the activity page shows for one day, read in one pass from the activity database.
namespace tavrelo::activity {

struct TopContext {
  std::string kind;  // "domain", "file_title" or "app"
  std::string label;
  std::uint32_t count = 0;

  bool operator==(const TopContext&) const = default;
};

struct InputDensityPoint {
  std::string timestamp;
  std::uint32_t input_events = 0;
  std::uint32_t duration_seconds = 60;
  bool is_deep_work = false;

  bool operator==(const InputDensityPoint&) const = default;
};

struct DashboardData {
  std::vector<TopContext> top_contexts;
  std::vector<InputDensityPoint> input_density_timeline;  // oldest first
  std::uint32_t context_switch_count = 0;
};

struct JournalClaim {
  std::string id;  // section key, "-", position in the section
  std::string text;

  bool operator==(const JournalClaim&) const = default;
};

struct JournalData {
  std::string date;
  std::uint8_t truth_score = 100;
  std::string dominant_state = "deep_work";
  std::vector<JournalClaim> claims;
};

struct EvidenceItem {
  std::string claim_id;
  std::string source_key;
  std::string display_value;  // empty unless the row is "safe"
  std::string privacy_level;
  std::string visibility;  // "visible" or "hidden_sensitive"
  float confidence = 0;

  bool operator==(const EvidenceItem&) const = default;
};

struct ActivityPageData {
  DashboardData dashboard;
  JournalData journal;
  std::vector<EvidenceItem> evidence;
};

// What the usage ledger keeps of a day.
struct DaySummary {
  std::uint64_t input_events = 0;
  std::uint64_t duration_seconds = 0;
  std::uint64_t deep_work_seconds = 0;
  std::uint32_t context_switches = 0;
};

struct PageReading {
  ActivityPageData page;
  bool found_activity = false;  // at least one event or session was read
};

// The page of `day` (or, without one, of the newest 5000 events and 500 sessions and the newest
// journal). `today_utc` dates a page without a day. Fails only when the events or sessions cannot
// be read; rules, journal and evidence that cannot be read leave their defaults.
Result<PageReading> read_activity_page(database::Connection& connection, std::optional<dates::Date> day,
                                       dates::Date today_utc);

// The page shown without a key: nothing recorded, and nothing claimed either.
ActivityPageData empty_activity_page(dates::Date today_utc);

DaySummary summarize_day(const DashboardData& dashboard);

}  // namespace tavrelo::activity
