#include "ollama/installer_file.h"

#include <fcntl.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace tavrelo::ollama {

namespace {

Error system_error(std::string_view what) {
  return Error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

InstallerFile::InstallerFile(std::filesystem::path folder, std::filesystem::path file, UniqueFd fd)
    : folder_(std::move(folder)), file_(std::move(file)), fd_(std::move(fd)) {}

InstallerFile::InstallerFile(InstallerFile&& other) noexcept
    : folder_(std::exchange(other.folder_, {})),
      file_(std::exchange(other.file_, {})),
      fd_(std::move(other.fd_)) {}

InstallerFile::~InstallerFile() {
  fd_.reset();
  std::error_code ignored;
  if (!file_.empty()) std::filesystem::remove(file_, ignored);
  if (!folder_.empty()) std::filesystem::remove(folder_, ignored);
}

Result<InstallerFile> InstallerFile::create(const std::filesystem::path& temp_folder, std::string_view name) {
  // mkdtemp makes the folder 0700 under a name nobody could have prepared.
  std::string pattern = (temp_folder / "tavrelo-installer-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return system_error("cannot create a private folder");
  std::filesystem::path folder(pattern);
  std::filesystem::path file = folder / name;
  UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.valid()) {
    const Error failure = system_error("cannot create " + file.filename().string());
    std::error_code ignored;
    std::filesystem::remove(folder, ignored);
    return failure;
  }
  return InstallerFile(std::move(folder), std::move(file), std::move(fd));
}

Status InstallerFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return system_error("cannot write " + file_.filename().string());
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

Status InstallerFile::finish() {
  if (fd_.close_now() != 0) return system_error("cannot write " + file_.filename().string());
  return {};
}

}  // namespace tavrelo::ollama
