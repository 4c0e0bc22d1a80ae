#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/framework_commands.h"
#include "host/unique_fd.h"
#include "host/window_registry.h"

namespace tavrelo::host {

namespace {

// What a page may take in one answer; the page hands the bytes back to the bridge, whose request
// bodies stop at the same size.
constexpr std::uint64_t kMaxReadBytes = std::uint64_t{256} << 20;

Error read_error(std::string_view cause) {
  return Error("Failed to read file: " + std::string(cause));
}

Result<std::vector<std::uint8_t>> read_whole_file(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return read_error(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return read_error(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return read_error("not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > kMaxReadBytes) return read_error("the file is too large");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return read_error(std::strerror(errno));
    if (n == 0) break;  // the file shrank meanwhile
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace

void add_file_commands(FrameworkCommands& commands, const WindowRegistry& windows) {
  commands.add("plugin:fs|read_file",
               [&windows](std::string_view caller, const Json& arguments) -> Result<Json> {
                 auto it = arguments.find("path");
                 if (it == arguments.end() || !it->is_string()) return Error("Missing file path");
                 const std::string& path = it->get_ref<const std::string&>();
                 if (!windows.was_dropped_on(caller, path))
                   return Error("Only files dropped on this window may be read");
                 TAVRELO_ASSIGN_OR_RETURN(std::vector<std::uint8_t> bytes, read_whole_file(path));
                 return Json(std::move(bytes));
               });
}

}  // namespace tavrelo::host
