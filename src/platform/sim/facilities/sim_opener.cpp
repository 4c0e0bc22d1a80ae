#include "platform/sim/facilities/sim_opener.h"

namespace tavrelo::platform::sim {

Status SimOpener::record(std::string kind, std::string target) {
  if (target.empty()) return Error("Nothing to open");
  std::lock_guard guard(core_.mutex);
  core_.open_requests.push_back({std::move(kind), std::move(target)});
  return {};
}

}  // namespace tavrelo::platform::sim
