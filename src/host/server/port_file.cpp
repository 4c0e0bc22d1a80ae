#include "host/server/port_file.h"

#include <charconv>
#include <string>

#include "platform/local/private_file.h"

namespace tavrelo::host {

std::optional<std::uint16_t> read_saved_port(const std::filesystem::path& data_dir) {
  auto content = platform::local::read_file_if_present(data_dir / kPortFileName);
  if (!content.ok() || !content->has_value()) return std::nullopt;
  std::string text((*content)->begin(), (*content)->end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

Status save_port(const std::filesystem::path& data_dir, std::uint16_t port) {
  TAVRELO_TRY(platform::local::ensure_private_folder(data_dir));
  std::string text = std::to_string(port) + "\n";
  return platform::local::write_private_file(
      data_dir / kPortFileName,
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace tavrelo::host
