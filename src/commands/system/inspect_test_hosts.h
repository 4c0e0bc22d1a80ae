#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "snippet_engine/inspect/fetch/page_fetcher.h"
#include "utils/result.h"

namespace tavrelo::commands {

// Inspect hosts that end-to-end tests map to a loopback page server. Only the test control
// reaches an instance; without one every fetch goes out as the user's would.
class InspectTestHosts {
 public:
  // From now on `host` is answered with `address` (an IPv4 address in 127.0.0.0/8), unchecked,
  // and the certificates in `ca_file` are trusted in place of the system's for every fetch.
  Status map(const std::string& host, const std::string& address, const std::string& ca_file);

  // `options` with the mapped hosts and the test trust anchors added.
  inspect::FetchOptions applied_to(inspect::FetchOptions options) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> hosts_;
  std::optional<std::string> ca_file_;
};

}  // namespace tavrelo::commands
