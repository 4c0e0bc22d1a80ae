#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/service_discovery.h"

// Multicast DNS through the avahi daemon: services are published under this machine's host name
// (the daemon answers for its addresses), browse events arrive on avahi's own thread.
namespace tavrelo::platform::mdns {

// The daemon is reached on first use, so a program started before the daemon still discovers
// once it runs.
std::shared_ptr<ServiceDiscovery> make_avahi_service_discovery();

// "avahi" or "sim".
std::shared_ptr<ServiceDiscovery> make_service_discovery(std::string_view backend);

// The machine's interface addresses with their netmasks.
Result<std::vector<InterfaceAddress>> system_interfaces();

}  // namespace tavrelo::platform::mdns
