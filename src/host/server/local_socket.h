#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "utils/result.h"
#include "utils/unique_fd.h"

// Unix-domain stream sockets in a folder of ours, for talking to another instance of the
// program run by the same user.
namespace tavrelo::host::local_socket {

// Binds and listens at `path` (replacing a stale socket file) with mode 0600.
Result<UniqueFd> listen_at(const std::filesystem::path& path);
Result<UniqueFd> connect_to(const std::filesystem::path& path);

// Whether the peer of a connected socket runs as the same user as this process.
bool peer_is_same_user(int fd);

// Writes all of `data`, then ends our side of the stream.
Status send_all_and_finish(int fd, std::string_view data);
// Reads until the peer ends its side; fails beyond `limit` bytes or when nothing arrives for
// `timeout`.
Result<std::string> receive_all(int fd, std::size_t limit, std::chrono::milliseconds timeout);

}  // namespace tavrelo::host::local_socket
