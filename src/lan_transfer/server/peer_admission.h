#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// What one peer address may take of the LAN server: open connections (each holds a descriptor the
// whole process shares) and token guesses.
namespace tavrelo::lan_transfer {

// The address a peer is counted under: an IPv4 address, or the /64 network of an IPv6 address
// (one device may use any address of its network). IPv4-mapped IPv6 addresses count as IPv4.
std::string peer_address_key(const sockaddr_storage& peer);

struct ConnectionLimits {
  std::size_t total = 128;
  std::size_t per_address = 8;
};

// Counts open connections. A ticket is one admitted connection; dropping it, on any thread,
// frees its place. The counter outlives its tickets.
class ConnectionCounter {
 public:
  class Ticket {
   public:
    Ticket(ConnectionCounter& counter, std::string key) : counter_(&counter), key_(std::move(key)) {}
    ~Ticket() { counter_->release(key_); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    const std::string& address_key() const { return key_; }

   private:
    ConnectionCounter* counter_;
    std::string key_;
  };

  explicit ConnectionCounter(ConnectionLimits limits) : limits_(limits) {}

  // None when the address or the whole server is at its limit.
  std::unique_ptr<Ticket> admit(const std::string& key);
  bool full() const;

 private:
  void release(const std::string& key);

  ConnectionLimits limits_;
  mutable std::mutex mutex_;
  std::size_t total_ = 0;
  std::unordered_map<std::string, std::size_t> per_address_;
};

struct TokenFailureLimits {
  // Wrong tokens an address may send in a row before it is locked out.
  std::size_t free_failures = 5;
  // The first lockout; each further wrong token doubles it, up to the longest.
  std::chrono::milliseconds first_lockout{1'000};
  std::chrono::milliseconds longest_lockout{std::chrono::minutes(15)};
  // Addresses remembered; beyond it the one whose last failure is oldest is forgotten.
  std::size_t tracked_addresses = 4096;
};

// Slows token guessing. While an address is locked out its requests are refused without their
// token being compared, so guessing costs time whatever the guess.
class TokenFailureLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TokenFailureLimiter(TokenFailureLimits limits) : limits_(limits) {}

  bool locked_out(const std::string& key, Clock::time_point now) const;
  void record_failure(const std::string& key, Clock::time_point now);
  void record_success(const std::string& key);

 private:
  struct Record {
    std::size_t failures = 0;
    Clock::time_point last_failure;
    Clock::time_point locked_until;
  };
  void forget_oldest();

  TokenFailureLimits limits_;
  std::unordered_map<std::string, Record> records_;
};

}  // namespace tavrelo::lan_transfer
