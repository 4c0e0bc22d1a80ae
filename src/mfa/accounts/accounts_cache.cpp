#include "mfa/accounts/accounts_cache.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "utils/clock.h"

namespace tavrelo::mfa {

namespace {

constexpr Clock::Duration kEntryLifetime = std::chrono::seconds(600);
constexpr std::size_t kMaxEntries = 50;

struct CacheEntry {
  MfaAccountList accounts;
  Clock::SteadyTime stored_at;
};

struct AccountsCache {
  std::mutex mutex;
  std::map<std::string, CacheEntry, std::less<>> entries;
  std::uint64_t generation = 0;
};

AccountsCache& accounts_cache() {
  static AccountsCache cache;
  return cache;
}

}  // namespace

MfaAccountList cached_mfa_accounts(std::string_view key) {
  const auto now = process_clock().steady_now();
  auto& cache = accounts_cache();
  std::lock_guard lock(cache.mutex);
  const auto found = cache.entries.find(key);
  if (found == cache.entries.end() || now - found->second.stored_at >= kEntryLifetime) return nullptr;
  return found->second.accounts;
}

std::uint64_t mfa_accounts_cache_generation() {
  auto& cache = accounts_cache();
  std::lock_guard lock(cache.mutex);
  return cache.generation;
}

void cache_mfa_accounts(std::string_view key, MfaAccountList accounts, std::uint64_t generation) {
  const auto now = process_clock().steady_now();
  auto& cache = accounts_cache();
  std::lock_guard lock(cache.mutex);
  if (generation != cache.generation) return;
  if (cache.entries.size() >= kMaxEntries) cache.entries.clear();
  cache.entries.insert_or_assign(std::string(key), CacheEntry{std::move(accounts), now});
}

void invalidate_mfa_accounts_cache() {
  auto& cache = accounts_cache();
  std::lock_guard lock(cache.mutex);
  cache.entries.clear();
  ++cache.generation;
}

}  // namespace tavrelo::mfa
