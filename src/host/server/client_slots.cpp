#include "host/server/client_slots.h"

#include <utility>

#include "utils/log.h"

namespace tavrelo::host {

namespace {
constexpr std::string_view kClientSlotsLogTarget = "tavrelo::host::page_server";
}  // namespace

struct ClientSlot::Counts {
  struct Client {
    std::size_t open = 0;
    // Set at the first refusal, cleared when a connection is let in again.
    bool refusing = false;
  };

  explicit Counts(std::size_t cap) : per_client(cap) {}

  const std::size_t per_client;
  std::mutex mutex;
  std::map<std::string, Client, std::less<>> clients;
};

ClientSlot::ClientSlot(std::shared_ptr<Counts> counts, std::string address)
    : counts_(std::move(counts)), address_(std::move(address)) {}

ClientSlot& ClientSlot::operator=(ClientSlot&& other) noexcept {
  if (this != &other) {
    give_back();
    counts_ = std::move(other.counts_);
    address_ = std::move(other.address_);
  }
  return *this;
}

ClientSlot::~ClientSlot() {
  give_back();
}

void ClientSlot::give_back() {
  if (!counts_) return;
  std::lock_guard guard(counts_->mutex);
  auto client = counts_->clients.find(address_);
  if (client != counts_->clients.end() && --client->second.open == 0) counts_->clients.erase(client);
  counts_.reset();
}

ClientSlots::ClientSlots(std::size_t per_client)
    : counts_(std::make_shared<ClientSlot::Counts>(per_client)) {}

std::optional<ClientSlot> ClientSlots::take(const std::string& address) {
  bool first_refusal = false;
  {
    std::lock_guard guard(counts_->mutex);
    ClientSlot::Counts::Client& client = counts_->clients[address];
    if (client.open < counts_->per_client) {
      ++client.open;
      client.refusing = false;
      return ClientSlot(counts_, address);
    }
    first_refusal = !std::exchange(client.refusing, true);
  }
  if (first_refusal) {
    log::warn(kClientSlotsLogTarget, "[PAGE-SERVER] Closing connections from " + address + " beyond its " +
                                         std::to_string(counts_->per_client) + " open ones");
  }
  return std::nullopt;
}

}  // namespace tavrelo::host
