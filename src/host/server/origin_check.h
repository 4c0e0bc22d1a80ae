#pragma once

#include <cstdint>
#include <string_view>

namespace tavrelo::host {

// A Host header naming our server: "127.0.0.1:{port}" or "localhost:{port}". Anything else (a
// foreign name resolving to the loopback address, as in DNS rebinding) is refused.
bool is_own_host(std::string_view host, std::uint16_t port);

// An Origin header of our own pages: "http://127.0.0.1:{port}" or "http://localhost:{port}".
bool is_own_origin(std::string_view origin, std::uint16_t port);

}  // namespace tavrelo::host
