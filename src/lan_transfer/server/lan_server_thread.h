#pragma once

#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>

// The supervised thread "lan-server", started once per process whether or not LAN sync is on.
namespace tavrelo::lan_transfer {

inline constexpr std::string_view kServerLogTarget = "tavrelo_lib::lan_transfer::server";
inline constexpr std::string_view kFirewallErrorEvent = "tavrelo:firewall-error";
inline constexpr std::string_view kBindFailed = "Failed to bind to any sync port. Firewall blocking?";

// Binds per the preferences and serves until `stop` is requested. When no port binds it logs,
// tells the pages ("tavrelo:firewall-error" with the error text), clears the started flag and
// returns. A stored identity is loaded first, so that syncs work before discovery is started.
void run_lan_server(std::stop_token stop);

// Starts the thread unless this process already did; none when it was started before or could
// not be started.
std::optional<std::jthread> start_lan_server_once();

}  // namespace tavrelo::lan_transfer
