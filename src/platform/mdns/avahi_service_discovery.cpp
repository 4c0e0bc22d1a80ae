#include "platform/mdns/avahi_service_discovery.h"

#include <ifaddrs.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/mdns/avahi_functions.h"
#include "platform/sim/sim_service_discovery.h"
#include "utils/utf8.h"

namespace tavrelo::platform::mdns {

namespace {

// Avahi names types without the domain; the rest of the program uses the full form.
std::string avahi_type(std::string_view type) {
  constexpr std::string_view kLocalSuffix = ".local.";
  if (type.ends_with(kLocalSuffix)) type.remove_suffix(kLocalSuffix.size());
  return std::string(type);
}

std::string full_name(std::string_view instance, std::string_view type) {
  return std::string(instance) + "." + avahi_type(type) + ".local.";
}

IpAddress from_avahi(const AvahiAddress& address, AvahiIfIndex interface) {
  IpAddress ip;
  if (address.proto == AVAHI_PROTO_INET) {
    std::memcpy(ip.bytes.data(), &address.data.ipv4.address, 4);
  } else {
    ip.family = IpAddress::Family::V6;
    std::memcpy(ip.bytes.data(), address.data.ipv6.address, 16);
    if (ip.bytes[0] == 0xfe && (ip.bytes[1] & 0xc0) == 0x80)
      ip.scope_id = static_cast<std::uint32_t>(interface);
  }
  return ip;
}

std::vector<std::pair<std::string, std::optional<std::string>>> properties_of(AvahiStringList* text) {
  std::vector<std::pair<std::string, std::optional<std::string>>> properties;
  for (AvahiStringList* item = text; item; item = avahi().string_list_get_next(item)) {
    char* key = nullptr;
    char* value = nullptr;
    std::size_t size = 0;
    if (avahi().string_list_get_pair(item, &key, &value, &size) != 0) continue;
    std::optional<std::string> text_value;
    if (value && utf8::is_valid(std::string_view(value, size))) text_value = std::string(value, size);
    properties.emplace_back(key, std::move(text_value));
    avahi().free(key);
    avahi().free(value);
  }
  return properties;
}

class AvahiServiceDiscovery final : public ServiceDiscovery {
 public:
  ~AvahiServiceDiscovery() override {
    if (poll_) avahi().threaded_poll_stop(poll_);
    for (auto& [type, browser] : browsers_) avahi().service_browser_free(browser.browser);
    for (auto& [name, group] : groups_) avahi().entry_group_free(group);
    if (client_) avahi().client_free(client_);
    if (poll_) avahi().threaded_poll_free(poll_);
  }

  Result<std::string> register_service(const ServiceRegistration& service) override {
    std::lock_guard calls(calls_);
    TAVRELO_TRY(connect());
    Locked locked(poll_);
    AvahiStringList* text = nullptr;
    for (const auto& [key, value] : service.properties)
      text = avahi().string_list_add_pair(text, key.c_str(), value.c_str());
    AvahiEntryGroup* group = avahi().entry_group_new(client_, nullptr, nullptr);
    if (!group) {
      avahi().string_list_free(text);
      return Error(avahi().strerror(avahi().client_errno(client_)));
    }
    const std::string type = avahi_type(service.service_type);
    int status = avahi().entry_group_add_service_strlst(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                        AvahiPublishFlags(0), service.instance_name.c_str(),
                                                        type.c_str(), nullptr, nullptr, service.port, text);
    avahi().string_list_free(text);
    if (status >= 0) status = avahi().entry_group_commit(group);
    if (status < 0) {
      avahi().entry_group_free(group);
      return Error(avahi().strerror(status));
    }
    const std::string name = full_name(service.instance_name, service.service_type);
    if (auto old = groups_.find(name); old != groups_.end()) avahi().entry_group_free(old->second);
    groups_[name] = group;
    return name;
  }

  Status unregister_service(std::string_view name) override {
    std::lock_guard calls(calls_);
    if (!poll_) return {};
    Locked locked(poll_);
    const auto found = groups_.find(std::string(name));
    if (found == groups_.end()) return {};
    avahi().entry_group_free(found->second);
    groups_.erase(found);
    return {};
  }

  Status browse(std::string_view service_type, BrowseListener listener) override {
    std::lock_guard calls(calls_);
    TAVRELO_TRY(connect());
    Locked locked(poll_);
    auto& entry = browsers_[std::string(service_type)];
    if (entry.browser) avahi().service_browser_free(entry.browser);
    entry.owner = this;
    entry.type = std::string(service_type);
    entry.listener = std::move(listener);
    entry.browser = avahi().service_browser_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                avahi_type(service_type).c_str(), nullptr,
                                                AvahiLookupFlags(0), on_browse, &entry);
    if (!entry.browser) {
      browsers_.erase(std::string(service_type));
      return Error(avahi().strerror(avahi().client_errno(client_)));
    }
    return {};
  }

  Status stop_browse(std::string_view service_type) override {
    std::lock_guard calls(calls_);
    BrowseListener listener;
    {
      if (!poll_) return Error("not browsing " + std::string(service_type));
      Locked locked(poll_);
      const auto found = browsers_.find(std::string(service_type));
      if (found == browsers_.end()) return Error("not browsing " + std::string(service_type));
      avahi().service_browser_free(found->second.browser);
      listener = std::move(found->second.listener);
      browsers_.erase(found);
    }
    BrowseEvent stopped;
    stopped.kind = BrowseEvent::Kind::SearchStopped;
    stopped.service_type = std::string(service_type);
    listener(stopped);
    return {};
  }

  Result<std::vector<InterfaceAddress>> interfaces() override { return system_interfaces(); }

 private:
  struct Browser {
    AvahiServiceDiscovery* owner = nullptr;
    std::string type;
    BrowseListener listener;
    AvahiServiceBrowser* browser = nullptr;
  };

  class Locked {
   public:
    explicit Locked(AvahiThreadedPoll* poll) : poll_(poll) { avahi().threaded_poll_lock(poll_); }
    ~Locked() { avahi().threaded_poll_unlock(poll_); }

   private:
    AvahiThreadedPoll* poll_;
  };

  Status connect() {
    if (client_) return {};
    TAVRELO_TRY(avahi_functions());
    if (!poll_) poll_ = avahi().threaded_poll_new();
    if (!poll_) return Error("Could not create the multicast-DNS thread");
    int error = 0;
    client_ =
        avahi().client_new(avahi().threaded_poll_get(poll_), AvahiClientFlags(0), nullptr, nullptr, &error);
    if (!client_) return Error(avahi().strerror(error));
    if (avahi().threaded_poll_start(poll_) < 0) {
      avahi().client_free(client_);
      client_ = nullptr;
      return Error("Could not start the multicast-DNS thread");
    }
    return {};
  }

  // On avahi's thread, with its lock held.
  static void on_browse(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                        AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                        AvahiLookupResultFlags, void* data) {
    auto* browser = static_cast<Browser*>(data);
    BrowseEvent out;
    out.service_type = browser->type;
    switch (event) {
      case AVAHI_BROWSER_NEW:
        out.kind = BrowseEvent::Kind::ServiceFound;
        out.full_name = full_name(name, browser->type);
        browser->listener(out);
        avahi().service_resolver_new(browser->owner->client_, interface, protocol, name, type, domain,
                                     AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), on_resolve, browser);
        return;
      case AVAHI_BROWSER_REMOVE:
        out.kind = BrowseEvent::Kind::ServiceRemoved;
        out.full_name = full_name(name, browser->type);
        browser->listener(out);
        return;
      default:
        return;
    }
  }

  static void on_resolve(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol,
                         AvahiResolverEvent event, const char* name, const char*, const char*, const char*,
                         const AvahiAddress* address, uint16_t port, AvahiStringList* text,
                         AvahiLookupResultFlags, void* data) {
    auto* browser = static_cast<Browser*>(data);
    if (event == AVAHI_RESOLVER_FOUND && address) {
      BrowseEvent out;
      out.kind = BrowseEvent::Kind::ServiceResolved;
      out.service_type = browser->type;
      out.full_name = full_name(name, browser->type);
      out.port = port;
      out.addresses.push_back(from_avahi(*address, interface));
      out.properties = properties_of(text);
      browser->listener(out);
    }
    avahi().service_resolver_free(resolver);
  }

  std::mutex calls_;  // one caller at a time sets the client up and changes the tables
  AvahiThreadedPoll* poll_ = nullptr;
  AvahiClient* client_ = nullptr;
  std::map<std::string, AvahiEntryGroup*> groups_;
  std::map<std::string, Browser> browsers_;
};

}  // namespace

Result<std::vector<InterfaceAddress>> system_interfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Error(std::strerror(errno));
  std::vector<InterfaceAddress> interfaces;
  for (const ifaddrs* item = list; item; item = item->ifa_next) {
    if (!item->ifa_addr || !item->ifa_netmask) continue;
    InterfaceAddress entry;
    if (item->ifa_addr->sa_family == AF_INET) {
      std::memcpy(entry.address.bytes.data(), &reinterpret_cast<const sockaddr_in*>(item->ifa_addr)->sin_addr,
                  4);
      std::memcpy(entry.netmask.bytes.data(),
                  &reinterpret_cast<const sockaddr_in*>(item->ifa_netmask)->sin_addr, 4);
    } else if (item->ifa_addr->sa_family == AF_INET6) {
      entry.address.family = entry.netmask.family = IpAddress::Family::V6;
      std::memcpy(entry.address.bytes.data(),
                  &reinterpret_cast<const sockaddr_in6*>(item->ifa_addr)->sin6_addr, 16);
      std::memcpy(entry.netmask.bytes.data(),
                  &reinterpret_cast<const sockaddr_in6*>(item->ifa_netmask)->sin6_addr, 16);
    } else {
      continue;
    }
    interfaces.push_back(entry);
  }
  freeifaddrs(list);
  return interfaces;
}

std::shared_ptr<ServiceDiscovery> make_avahi_service_discovery() {
  return std::make_shared<AvahiServiceDiscovery>();
}

std::shared_ptr<ServiceDiscovery> make_service_discovery(std::string_view backend) {
  if (backend == "avahi") return make_avahi_service_discovery();
  return std::make_shared<sim::SimServiceDiscovery>();
}

}  // namespace tavrelo::platform::mdns
