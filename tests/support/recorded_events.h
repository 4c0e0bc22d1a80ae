#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utils/json.h"

namespace tavrelo::testing {

// Events sent to the pages, in order; any thread may record.
class RecordedEvents {
 public:
  void record(std::string_view name, const Json& payload);
  std::vector<std::pair<std::string, Json>> all() const;
  std::vector<std::string> names() const;
  std::vector<Json> payloads_of(std::string_view name) const;
  std::size_t count(std::string_view name) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, Json>> events_;
};

}  // namespace tavrelo::testing
