#include "webui/maker_origin.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>

#include "utils/ascii.h"
#include "webui/app_config.h"

namespace tavrelo::webui {

namespace {

constexpr std::array<std::string_view, 2> kSchemes = {"http://", "https://"};

struct EffectiveOrigin {
  std::mutex mutex;
  std::string origin{kMakerOrigin};
  bool read = false;
};

EffectiveOrigin& effective() {
  static EffectiveOrigin state;
  return state;
}

bool is_host(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
  });
}

bool is_port(std::string_view port) {
  if (port.empty() || port.size() > 5 || port.front() == '0') return false;
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  return std::stoi(std::string(port)) <= 65535;
}

}  // namespace

Result<std::string> parse_maker_origin(std::string_view text) {
  const std::string normalized = ascii::lower(text);
  auto refused = [&] {
    return Error("Not an origin (http:// or https://, a host and an optional port, nothing after it): " +
                 std::string(text));
  };
  const auto* scheme = std::find_if(kSchemes.begin(), kSchemes.end(),
                                    [&](std::string_view prefix) { return normalized.starts_with(prefix); });
  if (scheme == kSchemes.end()) return refused();
  const std::string_view authority = std::string_view(normalized).substr(scheme->size());
  const std::size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (!is_host(host)) return refused();
  if (colon != std::string_view::npos && !is_port(authority.substr(colon + 1))) return refused();
  return normalized;
}

const std::string& maker_origin() {
  EffectiveOrigin& state = effective();
  std::lock_guard guard(state.mutex);
  state.read = true;
  return state.origin;
}

Status set_maker_origin(std::string_view origin) {
  TAVRELO_ASSIGN_OR_RETURN(std::string parsed, parse_maker_origin(origin));
  EffectiveOrigin& state = effective();
  std::lock_guard guard(state.mutex);
  if (state.read) return Error("The maker origin is in use already and cannot change");
  state.origin = std::move(parsed);
  return {};
}

std::string ticket_endpoint() {
  return maker_origin() + std::string(kTicketPath);
}

}  // namespace tavrelo::webui
