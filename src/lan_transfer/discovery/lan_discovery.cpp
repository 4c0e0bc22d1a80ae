#include "lan_transfer/discovery/lan_discovery.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "database/preference_store.h"
#include "lan_transfer/crypto/identity_store.h"
#include "lan_transfer/crypto/lan_identity.h"
#include "lan_transfer/handlers/lan_routes.h"
#include "utils/log.h"

namespace tavrelo::lan_transfer {

namespace {

struct DiscoveryState {
  std::mutex backend_mutex;
  std::shared_ptr<platform::ServiceDiscovery> backend;
  std::atomic<bool> registered{false};
  std::mutex name_mutex;
  std::optional<std::string> registered_name;
  PeerDirectory peers;
};

DiscoveryState& state() {
  static DiscoveryState instance;
  return instance;
}

std::shared_ptr<platform::ServiceDiscovery> backend() {
  std::lock_guard lock(state().backend_mutex);
  return state().backend;
}

// Unnamed devices are told apart by their key: with one name for all, each would replace the
// other in every list.
std::string device_name(const std::string& public_key) {
  auto stored = database::read_preference("device_name");
  if (stored.ok() && stored->has_value()) return **stored;
  std::string suffix = public_key_fingerprint(public_key).value_or("").substr(0, 9);
  std::erase(suffix, ' ');
  return std::string(kDefaultDeviceName) + (suffix.empty() ? "" : "-" + suffix);
}

Status advertise_and_browse(platform::ServiceDiscovery& discovery, const std::string& public_key) {
  const std::string instance = device_name(public_key);
  platform::ServiceRegistration service{std::string(kLanServiceType),
                                        instance,
                                        instance + ".local.",
                                        kAdvertisedPort,
                                        {{"pubkey", public_key}}};
  TAVRELO_ASSIGN_OR_RETURN(std::string full_name, discovery.register_service(service));
  log::info(kDiscoveryLogTarget,
            "Registered mDNS service " + instance + " on port " + std::to_string(kAdvertisedPort));
  {
    std::lock_guard lock(state().name_mutex);
    state().registered_name = std::move(full_name);
  }
  // The listener holds the backend weakly: the backend owns the listener.
  std::weak_ptr<platform::ServiceDiscovery> weak = backend();
  return discovery.browse(kLanServiceType, [weak](const platform::BrowseEvent& event) {
    const auto strong = weak.lock();
    if (!strong) return;
    auto interfaces = strong->interfaces();
    state().peers.on_event(event, interfaces.ok() ? *interfaces : std::vector<platform::InterfaceAddress>{});
  });
}

}  // namespace

void set_service_discovery(std::shared_ptr<platform::ServiceDiscovery> discovery) {
  std::lock_guard lock(state().backend_mutex);
  state().backend = std::move(discovery);
}

Result<std::string> register_lan_service() {
  TAVRELO_ASSIGN_OR_RETURN(std::string public_key, load_or_create_lan_identity());
  if (!lan_sync_enabled()) {
    // Nothing goes on the network while LAN sync is off.
    TAVRELO_TRY(stop_lan_discovery());
    return public_key;
  }
  if (state().registered.exchange(true)) return public_key;
  const auto discovery = backend();
  if (!discovery) {
    state().registered = false;
    return Error(std::string(kNoServiceDiscovery));
  }
  if (Status advertised = advertise_and_browse(*discovery, public_key); !advertised) {
    state().registered = false;
    return advertised.error();
  }
  return public_key;
}

Status stop_lan_discovery() {
  if (!state().registered.exchange(false)) return {};
  std::vector<std::string> failures;
  const auto discovery = backend();
  if (discovery) {
    if (Status stopped = discovery->stop_browse(kLanServiceType); !stopped)
      failures.push_back("stop_browse failed: " + stopped.error_text());
  }
  std::optional<std::string> name;
  {
    std::lock_guard lock(state().name_mutex);
    name.swap(state().registered_name);
  }
  if (name && discovery) {
    if (Status withdrawn = discovery->unregister_service(*name); !withdrawn)
      failures.push_back("unregister failed: " + withdrawn.error_text());
  }
  state().peers.clear_if_free();
  if (failures.empty()) return {};
  std::string joined;
  for (const std::string& failure : failures) joined += (joined.empty() ? "" : "; ") + failure;
  return Error(joined);
}

std::vector<PeerInfo> discovered_lan_peers() {
  return state().peers.list();
}

void reset_lan_discovery() {
  (void)stop_lan_discovery();
  state().peers.clear_if_free();
}

}  // namespace tavrelo::lan_transfer
