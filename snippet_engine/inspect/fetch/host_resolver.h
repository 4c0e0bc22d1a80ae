#pragma once

#include <functional>
#include <string>
#include <vector>

#include "utils/result.h"

namespace tavrelo::inspect {

// Every address (textual IPv4 or IPv6) a host name resolves to for the port; the resolver's
// message on failure.
using HostResolver = std::function<Result<std::vector<std::string>>(const std::string& host, const std::string& port)>;

// The system resolver (getaddrinfo); blocks the calling thread.
Result<std::vector<std::string>> resolve_with_system(const std::string& host, const std::string& port);

}  // namespace tavrelo::inspect
