#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Whole writes to an open file descriptor.
namespace tavrelo::platform::local {

// Writes every byte, retrying interrupted and partial writes; false with errno set on failure.
bool write_all(int fd, std::span<const std::uint8_t> bytes);
bool write_all(int fd, std::string_view text);

}  // namespace tavrelo::platform::local
