#include "host/server/body_limits.h"

#include <algorithm>

namespace tavrelo::host {

void BodyLimits::allow(std::string path, std::uint64_t max_bytes) {
  auto& table = path.ends_with('/') ? folders_ : exact_;
  table[std::move(path)] = max_bytes;
}

std::uint64_t BodyLimits::limit_for(std::string_view method, std::string_view path) const {
  if (method != "POST") return 0;
  if (const auto exact = exact_.find(path); exact != exact_.end()) return exact->second;
  std::size_t deepest = 0;
  std::uint64_t limit = 0;
  for (const auto& [folder, max_bytes] : folders_) {
    if (path.starts_with(folder) && folder.size() > deepest) {
      deepest = folder.size();
      limit = max_bytes;
    }
  }
  return limit;
}

std::uint64_t BodyLimits::largest() const {
  std::uint64_t largest = 0;
  for (const auto* table : {&exact_, &folders_})
    for (const auto& entry : *table) largest = std::max(largest, entry.second);
  return largest;
}

}  // namespace tavrelo::host
