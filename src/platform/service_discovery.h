#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utils/result.h"

// Multicast-DNS service registration and browsing, and the machine's network interfaces.
namespace tavrelo::platform {

struct IpAddress {
  enum class Family { V4, V6 };
  Family family = Family::V4;
  std::array<std::uint8_t, 16> bytes{};  // the first 4 for IPv4
  std::uint32_t scope_id = 0;            // IPv6 link-local interface scope

  std::size_t size() const { return family == Family::V4 ? 4 : 16; }
  bool operator==(const IpAddress&) const = default;
};

// "192.168.1.7", "fe80::1": the standard text forms (no scope).
std::string ip_to_text(const IpAddress& address);
std::optional<IpAddress> ip_from_text(std::string_view text);

struct InterfaceAddress {
  IpAddress address;
  IpAddress netmask;
};

struct ServiceRegistration {
  std::string service_type;  // "_localtransfer._tcp.local."
  std::string instance_name;
  std::string host_name;  // "<instance>.local."
  std::uint16_t port = 0;
  std::vector<std::pair<std::string, std::string>> properties;
};

struct BrowseEvent {
  enum class Kind { SearchStarted, ServiceFound, ServiceResolved, ServiceRemoved, SearchStopped };
  Kind kind = Kind::SearchStarted;
  std::string service_type;
  std::string full_name;  // "<instance>.<service type>"
  std::uint16_t port = 0;
  std::vector<IpAddress> addresses;
  // Text-record properties; a property without a value, or whose value is not UTF-8, has none.
  std::vector<std::pair<std::string, std::optional<std::string>>> properties;
};

// Events arrive on the backend's own thread, in order; SearchStopped is the last of a browse.
using BrowseListener = std::function<void(const BrowseEvent&)>;

class ServiceDiscovery {
 public:
  virtual ~ServiceDiscovery() = default;

  // The service's full name ("<instance>.<type>"), or the backend's refusal.
  virtual Result<std::string> register_service(const ServiceRegistration& service) = 0;
  virtual Status unregister_service(std::string_view full_name) = 0;
  virtual Status browse(std::string_view service_type, BrowseListener listener) = 0;
  virtual Status stop_browse(std::string_view service_type) = 0;
  virtual Result<std::vector<InterfaceAddress>> interfaces() = 0;
};

}  // namespace tavrelo::platform
