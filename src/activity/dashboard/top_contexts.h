#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "activity/dashboard/page_data.h"
#include "activity/model/activity_records.h"

namespace tavrelo::activity {

// The (rule type, pattern) pairs of `app_exclusion_rules`, compared exactly.
class ExclusionRules {
 public:
  void add(std::string_view kind, std::string_view pattern);
  bool excludes(std::string_view kind, std::string_view value) const;

 private:
  std::unordered_set<std::string> keys_;
};

// The rules as stored; a failure to read them leaves no rule at all.
ExclusionRules read_exclusion_rules(database::Connection& connection);

// Counts the domains, file titles and applications the events carry, apart from excluded ones.
class ContextCounter {
 public:
  explicit ContextCounter(const ExclusionRules& rules) : rules_(rules) {}

  void count(const RawActivityEvent& event);
  // The ten most frequent, highest first; equal counts keep domains before file titles before
  // applications, and within a kind the label seen first.
  std::vector<TopContext> top() const;

 private:
  struct Tally {
    std::unordered_map<std::string, std::size_t> index;
    std::vector<TopContext> entries;
  };
  void add(Tally& tally, std::string_view kind, std::string_view label);

  const ExclusionRules& rules_;
  Tally domains_;
  Tally file_titles_;
  Tally apps_;
};

}  // namespace tavrelo::activity
