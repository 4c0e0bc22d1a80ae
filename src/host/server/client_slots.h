#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tavrelo::host {

// One open connection counted against its client; gives its place back when destroyed.
class ClientSlot {
 public:
  ClientSlot(ClientSlot&&) noexcept = default;
  ClientSlot& operator=(ClientSlot&& other) noexcept;
  ClientSlot(const ClientSlot&) = delete;
  ClientSlot& operator=(const ClientSlot&) = delete;
  ~ClientSlot();

 private:
  friend class ClientSlots;
  struct Counts;
  ClientSlot(std::shared_ptr<Counts> counts, std::string address);
  void give_back();

  std::shared_ptr<Counts> counts_;
  std::string address_;
};

// Counts the open connections of each client address against a cap. Slots may outlive it.
class ClientSlots {
 public:
  explicit ClientSlots(std::size_t per_client);

  // A place for one more connection from `address`; none when it holds its share already (the
  // first refusal of a run is logged, the rest of the run is not).
  std::optional<ClientSlot> take(const std::string& address);

 private:
  std::shared_ptr<ClientSlot::Counts> counts_;
};

}  // namespace tavrelo::host
