#include "lan_transfer/handlers/http_reply.h"

namespace tavrelo::lan_transfer {

namespace {

std::string reply_bytes(std::uint16_t code, std::string_view content_type, std::string_view body) {
  std::string reply = "HTTP/1.1 " + std::to_string(code) + " " + std::string(lan_reason_phrase(code)) +
                      "\r\nContent-Type: " + std::string(content_type) +
                      "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  reply.append(body);
  return reply;
}

}  // namespace

std::string_view lan_reason_phrase(std::uint16_t code) {
  switch (code) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 503:
      return "Service Unavailable";
    default:
      return "Unknown";
  }
}

std::string http_reply(std::uint16_t code, std::string_view body) {
  return reply_bytes(code, "text/plain", body);
}

std::string json_reply(std::string_view body) {
  return reply_bytes(200, "application/json", body);
}

}  // namespace tavrelo::lan_transfer
