#include "activity/dashboard/top_contexts.h"

#include <algorithm>

#include "utils/ascii.h"

namespace tavrelo::activity {
namespace {

constexpr std::size_t kTopContextLimit = 10;

std::string rule_key(std::string_view kind, std::string_view value) {
  std::string key(kind);
  key.push_back('\0');
  key.append(value);
  return key;
}

}  // namespace

void ExclusionRules::add(std::string_view kind, std::string_view pattern) {
  keys_.insert(rule_key(kind, pattern));
}

bool ExclusionRules::excludes(std::string_view kind, std::string_view value) const {
  return !keys_.empty() && keys_.contains(rule_key(kind, value));
}

ExclusionRules read_exclusion_rules(database::Connection& connection) {
  ExclusionRules rules;
  auto query = connection.prepare("SELECT rule_type, pattern FROM app_exclusion_rules");
  if (!query) return rules;
  ExclusionRules read;
  for (;;) {
    const auto row = query->step();
    if (!row) return rules;
    if (!*row) return read;
    read.add(query->column_text(0), query->column_text(1));
  }
}

void ContextCounter::add(Tally& tally, std::string_view kind, std::string_view label) {
  auto [found, inserted] = tally.index.try_emplace(std::string(label), tally.entries.size());
  if (inserted) tally.entries.push_back(TopContext{std::string(kind), std::string(label), 0});
  ++tally.entries[found->second].count;
}

void ContextCounter::count(const RawActivityEvent& event) {
  if (event.browser_domain && !rules_.excludes("domain", *event.browser_domain)) {
    add(domains_, "domain", *event.browser_domain);
  }
  if (event.active_file_title && !rules_.excludes("file_title", *event.active_file_title)) {
    add(file_titles_, "file_title", *event.active_file_title);
  }
  const std::string_view app = ascii::trim(event.app_name);
  if (!app.empty() && ascii::lower(app) != "unknown" && !rules_.excludes("app", app)) add(apps_, "app", app);
}

std::vector<TopContext> ContextCounter::top() const {
  std::vector<TopContext> all;
  all.reserve(domains_.entries.size() + file_titles_.entries.size() + apps_.entries.size());
  for (const Tally* tally : {&domains_, &file_titles_, &apps_}) {
    all.insert(all.end(), tally->entries.begin(), tally->entries.end());
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const TopContext& a, const TopContext& b) { return a.count > b.count; });
  if (all.size() > kTopContextLimit) all.resize(kTopContextLimit);
  return all;
}

}  // namespace tavrelo::activity
