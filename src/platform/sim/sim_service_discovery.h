#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/service_discovery.h"

// Multicast DNS on the simulated desktop: this device's registrations and the remote services a
// test adds are browsed like one network, and the interface table is what the test sets. Events
// are delivered on the calling thread, never under the backend's lock.
namespace tavrelo::platform::sim {

struct SimRemoteService {
  std::string service_type = "_localtransfer._tcp.local.";
  std::string instance_name;
  std::uint16_t port = 0;
  std::vector<IpAddress> addresses;
  std::vector<std::pair<std::string, std::optional<std::string>>> properties;
};

class SimServiceDiscovery final : public ServiceDiscovery {
 public:
  // The machine's interfaces start as the loopback network 127.0.0.1/8.
  SimServiceDiscovery();

  Result<std::string> register_service(const ServiceRegistration& service) override;
  Status unregister_service(std::string_view full_name) override;
  Status browse(std::string_view service_type, BrowseListener listener) override;
  Status stop_browse(std::string_view service_type) override;
  Result<std::vector<InterfaceAddress>> interfaces() override;

  // Another device appears (or resolves again) and disappears.
  void add_remote(const SimRemoteService& service);
  void remove_remote(std::string_view service_type, std::string_view instance_name);
  void set_interfaces(std::vector<InterfaceAddress> interfaces);

  std::vector<ServiceRegistration> registrations() const;

 private:
  BrowseEvent resolved(const SimRemoteService& service) const;
  void deliver(std::string_view service_type, const std::vector<BrowseEvent>& events);

  mutable std::mutex mutex_;
  std::vector<InterfaceAddress> interfaces_;
  std::map<std::string, ServiceRegistration> registered_;  // by full name
  std::map<std::string, SimRemoteService> remote_;         // by full name
  std::map<std::string, BrowseListener> browsers_;         // by service type
};

}  // namespace tavrelo::platform::sim
