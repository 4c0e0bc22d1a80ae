#include "lan_transfer/server/peer_admission.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace tavrelo::lan_transfer {

namespace {

std::string ipv4_text(const void* address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, address, text, sizeof text);
  return text;
}

}  // namespace

std::string peer_address_key(const sockaddr_storage& peer) {
  if (peer.ss_family == AF_INET) return ipv4_text(&reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr);
  if (peer.ss_family != AF_INET6) return "other";
  const in6_addr& address = reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr;
  if (IN6_IS_ADDR_V4MAPPED(&address)) return ipv4_text(address.s6_addr + 12);
  std::string key = "v6:";
  char pair[3];
  for (int i = 0; i < 8; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", address.s6_addr[i]);
    key += pair;
  }
  return key;
}

std::unique_ptr<ConnectionCounter::Ticket> ConnectionCounter::admit(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    std::size_t& of_address = per_address_[key];
    if (total_ >= limits_.total || of_address >= limits_.per_address) {
      if (of_address == 0) per_address_.erase(key);
      return nullptr;
    }
    ++of_address;
    ++total_;
  }
  return std::make_unique<Ticket>(*this, key);
}

bool ConnectionCounter::full() const {
  std::lock_guard lock(mutex_);
  return total_ >= limits_.total;
}

void ConnectionCounter::release(const std::string& key) {
  std::lock_guard lock(mutex_);
  --total_;
  const auto found = per_address_.find(key);
  if (found != per_address_.end() && --found->second == 0) per_address_.erase(found);
}

bool TokenFailureLimiter::locked_out(const std::string& key, Clock::time_point now) const {
  const auto found = records_.find(key);
  return found != records_.end() && now < found->second.locked_until;
}

void TokenFailureLimiter::record_failure(const std::string& key, Clock::time_point now) {
  if (!records_.contains(key) && records_.size() >= limits_.tracked_addresses) forget_oldest();
  Record& record = records_[key];
  ++record.failures;
  record.last_failure = now;
  if (record.failures < limits_.free_failures) return;
  const std::size_t doublings = std::min<std::size_t>(record.failures - limits_.free_failures, 30);
  const auto lockout =
      std::min(limits_.first_lockout * (std::int64_t{1} << doublings), limits_.longest_lockout);
  record.locked_until = now + lockout;
}

void TokenFailureLimiter::record_success(const std::string& key) {
  records_.erase(key);
}

void TokenFailureLimiter::forget_oldest() {
  const auto oldest = std::ranges::min_element(
      records_, [](const auto& a, const auto& b) { return a.second.last_failure < b.second.last_failure; });
  if (oldest != records_.end()) records_.erase(oldest);
}

}  // namespace tavrelo::lan_transfer
