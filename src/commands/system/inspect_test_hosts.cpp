#include "commands/system/inspect_test_hosts.h"

#include <arpa/inet.h>

#include <algorithm>
#include <filesystem>

namespace tavrelo::commands {

namespace {

bool is_host_name(const std::string& host) {
  return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
  });
}

bool is_loopback_ipv4(const std::string& address) {
  in_addr parsed{};
  return inet_pton(AF_INET, address.c_str(), &parsed) == 1 && (ntohl(parsed.s_addr) >> 24) == 127;
}

}  // namespace

Status InspectTestHosts::map(const std::string& host, const std::string& address,
                             const std::string& ca_file) {
  if (!is_host_name(host)) return Error("A mapped host is a lower-case host name");
  if (!is_loopback_ipv4(address)) return Error("A mapped host's address lies in 127.0.0.0/8");
  std::error_code error;
  if (!std::filesystem::is_regular_file(ca_file, error)) return Error("No certificate file at " + ca_file);
  std::lock_guard lock(mutex_);
  hosts_.insert_or_assign(host, address);
  ca_file_ = ca_file;
  return {};
}

inspect::FetchOptions InspectTestHosts::applied_to(inspect::FetchOptions options) const {
  std::lock_guard lock(mutex_);
  for (const auto& [host, address] : hosts_) options.unchecked_test_hosts.insert_or_assign(host, address);
  if (ca_file_) options.ca_file = ca_file_;
  return options;
}

}  // namespace tavrelo::commands
