#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the clipboard exchange may send its token. The exchange is plain HTTP, so the token is
// only ever sent to this machine or to an address of a private network.
namespace tavrelo::clipboard {

inline constexpr std::string_view kPeerNotOnThePrivateNetwork =
    "The peer address must be this machine or a private network address (the LAN exchange is "
    "unencrypted)";

// The IP address to connect to for a peer address: its host when that is a loopback, private
// (10/8, 172.16/12, 192.168/16, fc00::/7) or link-local IP address, 127.0.0.1 for "localhost";
// none for any other host, scheme or an address that is not a URL.
std::optional<std::string> private_peer_ip(std::string_view peer_url);

}  // namespace tavrelo::clipboard
