#include "platform/sim/sim_service_discovery.h"

namespace tavrelo::platform::sim {

namespace {

std::string full_name_of(std::string_view instance, std::string_view type) {
  return std::string(instance) + "." + std::string(type);
}

BrowseEvent plain_event(BrowseEvent::Kind kind, std::string_view type, std::string full_name = {}) {
  BrowseEvent event;
  event.kind = kind;
  event.service_type = std::string(type);
  event.full_name = std::move(full_name);
  return event;
}

}  // namespace

SimServiceDiscovery::SimServiceDiscovery()
    : interfaces_{{*ip_from_text("127.0.0.1"), *ip_from_text("255.0.0.0")}} {}

Result<std::string> SimServiceDiscovery::register_service(const ServiceRegistration& service) {
  if (service.instance_name.empty() || service.instance_name.size() > 63)
    return Error("Invalid instance name: must be 1 to 63 bytes");
  const std::string name = full_name_of(service.instance_name, service.service_type);
  SimRemoteService own{service.service_type, service.instance_name, service.port, {}, {}};
  {
    std::lock_guard lock(mutex_);
    registered_[name] = service;
    // The device hears its own announcement on its first interface.
    if (!interfaces_.empty()) own.addresses.push_back(interfaces_.front().address);
    for (const auto& [key, value] : service.properties) own.properties.emplace_back(key, value);
  }
  deliver(service.service_type, {resolved(own)});
  return name;
}

Status SimServiceDiscovery::unregister_service(std::string_view full_name) {
  std::string type;
  {
    std::lock_guard lock(mutex_);
    const auto found = registered_.find(std::string(full_name));
    if (found == registered_.end()) return {};
    type = found->second.service_type;
    registered_.erase(found);
  }
  deliver(type, {plain_event(BrowseEvent::Kind::ServiceRemoved, type, std::string(full_name))});
  return {};
}

Status SimServiceDiscovery::browse(std::string_view service_type, BrowseListener listener) {
  std::vector<BrowseEvent> events{plain_event(BrowseEvent::Kind::SearchStarted, service_type)};
  {
    std::lock_guard lock(mutex_);
    browsers_[std::string(service_type)] = std::move(listener);
    for (const auto& [name, service] : remote_)
      if (service.service_type == service_type) events.push_back(resolved(service));
    for (const auto& [name, service] : registered_) {
      if (service.service_type != service_type) continue;
      SimRemoteService own{service.service_type, service.instance_name, service.port, {}, {}};
      if (!interfaces_.empty()) own.addresses.push_back(interfaces_.front().address);
      for (const auto& [key, value] : service.properties) own.properties.emplace_back(key, value);
      events.push_back(resolved(own));
    }
  }
  deliver(service_type, events);
  return {};
}

Status SimServiceDiscovery::stop_browse(std::string_view service_type) {
  BrowseListener listener;
  {
    std::lock_guard lock(mutex_);
    const auto found = browsers_.find(std::string(service_type));
    if (found == browsers_.end()) return Error("not browsing " + std::string(service_type));
    listener = std::move(found->second);
    browsers_.erase(found);
  }
  listener(plain_event(BrowseEvent::Kind::SearchStopped, service_type));
  return {};
}

Result<std::vector<InterfaceAddress>> SimServiceDiscovery::interfaces() {
  std::lock_guard lock(mutex_);
  return interfaces_;
}

void SimServiceDiscovery::add_remote(const SimRemoteService& service) {
  {
    std::lock_guard lock(mutex_);
    remote_[full_name_of(service.instance_name, service.service_type)] = service;
  }
  deliver(service.service_type, {plain_event(BrowseEvent::Kind::ServiceFound, service.service_type,
                                             full_name_of(service.instance_name, service.service_type)),
                                 resolved(service)});
}

void SimServiceDiscovery::remove_remote(std::string_view service_type, std::string_view instance_name) {
  const std::string name = full_name_of(instance_name, service_type);
  {
    std::lock_guard lock(mutex_);
    remote_.erase(name);
  }
  deliver(service_type, {plain_event(BrowseEvent::Kind::ServiceRemoved, service_type, name)});
}

void SimServiceDiscovery::set_interfaces(std::vector<InterfaceAddress> interfaces) {
  std::lock_guard lock(mutex_);
  interfaces_ = std::move(interfaces);
}

std::vector<ServiceRegistration> SimServiceDiscovery::registrations() const {
  std::lock_guard lock(mutex_);
  std::vector<ServiceRegistration> list;
  for (const auto& [name, service] : registered_) list.push_back(service);
  return list;
}

BrowseEvent SimServiceDiscovery::resolved(const SimRemoteService& service) const {
  BrowseEvent event = plain_event(BrowseEvent::Kind::ServiceResolved, service.service_type,
                                  full_name_of(service.instance_name, service.service_type));
  event.port = service.port;
  event.addresses = service.addresses;
  event.properties = service.properties;
  return event;
}

void SimServiceDiscovery::deliver(std::string_view service_type, const std::vector<BrowseEvent>& events) {
  BrowseListener listener;
  {
    std::lock_guard lock(mutex_);
    const auto found = browsers_.find(std::string(service_type));
    if (found == browsers_.end()) return;
    listener = found->second;
  }
  for (const BrowseEvent& event : events) listener(event);
}

}  // namespace tavrelo::platform::sim
