#include "services/tasks/todoist_api_base.h"

#include <array>
#include <mutex>

namespace tavrelo::tasks {

namespace {

constexpr std::string_view kBaseRefused = "Todoist API base must be an https address (http only to a loopback host)";

std::mutex& base_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& base_slot() {
  static std::string base(kDefaultTodoistApiBase);
  return base;
}

// The authority of "scheme://authority/path", without any port.
std::string_view host_of(std::string_view rest) {
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return {};  // no credentials in the base
  if (authority.starts_with("[")) return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

bool is_loopback_host(std::string_view host) {
  constexpr std::array<std::string_view, 3> kLoopback{"127.0.0.1", "localhost", "[::1]"};
  for (auto name : kLoopback)
    if (host == name) return true;
  return false;
}

}  // namespace

std::string todoist_api_base() {
  std::lock_guard lock(base_mutex());
  return base_slot();
}

Result<std::string> parse_todoist_api_base(std::string_view base) {
  while (base.ends_with('/')) base.remove_suffix(1);
  bool accepted = false;
  if (base.starts_with("https://")) {
    accepted = !host_of(base.substr(8)).empty();
  } else if (base.starts_with("http://")) {
    accepted = is_loopback_host(host_of(base.substr(7)));
  }
  if (!accepted) return Error(std::string(kBaseRefused));
  return std::string(base);
}

Status set_todoist_api_base(std::string_view base) {
  TAVRELO_ASSIGN_OR_RETURN(std::string accepted, parse_todoist_api_base(base));
  std::lock_guard lock(base_mutex());
  base_slot() = std::move(accepted);
  return {};
}

}  // namespace tavrelo::tasks
