#include "host/bridge/path_grants.h"

namespace tavrelo::host {

void PathGrants::grant(std::string_view label, std::string path) {
  std::lock_guard guard(mutex_);
  auto it = granted_.find(label);
  if (it == granted_.end())
    it = granted_.emplace(std::string(label), std::set<std::string, std::less<>>{}).first;
  it->second.insert(std::move(path));
}

bool PathGrants::take(std::string_view label, std::string_view path) {
  std::lock_guard guard(mutex_);
  auto window = granted_.find(label);
  if (window == granted_.end()) return false;
  auto granted = window->second.find(path);
  if (granted == window->second.end()) return false;
  window->second.erase(granted);
  return true;
}

}  // namespace tavrelo::host
