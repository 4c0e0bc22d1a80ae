#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace tavrelo::host::tests {

namespace {

sockaddr_in loopback_address(const std::string& text, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, text.c_str(), &address.sin_addr);
  return address;
}

// The length of the reply at the start of `text` once it is all there.
std::optional<std::size_t> whole_reply_length(std::string_view text) {
  std::size_t head_end = text.find("\r\n\r\n");
  if (head_end == std::string_view::npos) return std::nullopt;
  constexpr std::string_view kLength = "\r\nContent-Length: ";
  std::size_t at = text.substr(0, head_end).find(kLength);
  std::size_t body = 0;
  if (at != std::string_view::npos) {
    const char* digits = text.data() + at + kLength.size();
    std::from_chars(digits, text.data() + head_end, body);
  }
  std::size_t total = head_end + 4 + body;
  if (text.size() < total) return std::nullopt;
  return total;
}

}  // namespace

RawConnection::RawConnection(std::uint16_t port, const std::string& source)
    : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in from = loopback_address(source, 0);
  sockaddr_in to = loopback_address("127.0.0.1", port);
  connected_ = socket_.valid() &&
               ::bind(socket_.get(), reinterpret_cast<sockaddr*>(&from), sizeof(from)) == 0 &&
               ::connect(socket_.get(), reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0;
}

void RawConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t sent = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

bool RawConnection::read_more(std::chrono::steady_clock::time_point deadline) {
  if (server_closed_) return false;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  pollfd waiting{socket_.get(), POLLIN, 0};
  if (::poll(&waiting, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) return false;
  char buffer[4096];
  ssize_t got = ::recv(socket_.get(), buffer, sizeof(buffer), 0);
  if (got <= 0) {
    server_closed_ = true;
    return false;
  }
  received_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

std::optional<std::string> RawConnection::read_reply(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (std::optional<std::size_t> length = whole_reply_length(received_)) {
      std::string reply = received_.substr(0, *length);
      received_.erase(0, *length);
      return reply;
    }
    if (!read_more(deadline)) return std::nullopt;
  }
}

bool RawConnection::closed_by_server(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (read_more(deadline)) {
  }
  return server_closed_;
}

bool RawConnection::idle_and_open() {
  return !read_more(std::chrono::steady_clock::now()) && !server_closed_;
}

std::string page_request(std::uint16_t port, bool end) {
  return "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + (end ? "\r\n" : "");
}

}  // namespace tavrelo::host::tests
