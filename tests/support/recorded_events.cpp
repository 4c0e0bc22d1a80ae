#include "support/recorded_events.h"

namespace tavrelo::testing {

void RecordedEvents::record(std::string_view name, const Json& payload) {
  std::lock_guard guard(mutex_);
  events_.emplace_back(std::string(name), payload);
}

std::vector<std::pair<std::string, Json>> RecordedEvents::all() const {
  std::lock_guard guard(mutex_);
  return events_;
}

std::vector<std::string> RecordedEvents::names() const {
  std::vector<std::string> out;
  for (const auto& [name, payload] : all()) out.push_back(name);
  return out;
}

std::vector<Json> RecordedEvents::payloads_of(std::string_view name) const {
  std::vector<Json> out;
  for (const auto& [event, payload] : all())
    if (event == name) out.push_back(payload);
  return out;
}

std::size_t RecordedEvents::count(std::string_view name) const {
  return payloads_of(name).size();
}

void RecordedEvents::clear() {
  std::lock_guard guard(mutex_);
  events_.clear();
}

}  // namespace tavrelo::testing
