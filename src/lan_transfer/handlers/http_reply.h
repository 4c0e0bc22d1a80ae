#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The LAN server's replies, byte for byte: status line, content type, length, "Connection:
// close", an empty line and the body, with CR LF line ends.
namespace tavrelo::lan_transfer {

// "OK", "Bad Request", "Unauthorized", "Forbidden", "Not Found", "Service Unavailable", else
// "Unknown".
std::string_view lan_reason_phrase(std::uint16_t code);

std::string http_reply(std::uint16_t code, std::string_view body);
// 200 with "Content-Type: application/json".
std::string json_reply(std::string_view body);

}  // namespace tavrelo::lan_transfer
