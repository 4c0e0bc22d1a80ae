#include "services/magic_menu/window_services.h"

#include <mutex>

namespace tavrelo::magic_menu {

namespace {

std::mutex services_mutex;
std::shared_ptr<WindowServices> installed;

}  // namespace

void set_window_services(std::shared_ptr<WindowServices> services) {
  std::lock_guard lock(services_mutex);
  installed = std::move(services);
}

std::shared_ptr<WindowServices> window_services() {
  std::lock_guard lock(services_mutex);
  return installed;
}

Result<std::shared_ptr<WindowServices>> installed_window_services() {
  auto services = window_services();
  if (!services) return Error(kWindowsUnavailable);
  return services;
}

}  // namespace tavrelo::magic_menu
