#include "backup/attachment_extraction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "utils/unique_fd.h"

namespace tavrelo::backup {

namespace {

constexpr std::string_view kAttachmentsPrefix = "attachments/";

std::string errno_text() {
  return std::strerror(errno);
}

// Opens (making it when missing) the folder `name` inside `parent`, refusing links.
Result<UniqueFd> open_child_folder(int parent, const std::string& name) {
  if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) return Error(errno_text());
  UniqueFd folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.valid()) return Error(errno_text());
  return folder;
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Error(errno_text());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

Status extract_one(const ZipReader& archive, std::uint64_t index, int root,
                   const std::vector<std::string>& components) {
  UniqueFd parent(::dup(root));
  if (!parent.valid()) return Error("Failed to create attachment file: " + errno_text());
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    auto child = open_child_folder(parent.get(), components[i]);
    if (!child.ok()) return Error("Failed to create attachment file: " + child.error_text());
    parent = std::move(child).value();
  }
  UniqueFd file(::openat(parent.get(), components.back().c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.valid()) return Error("Failed to create attachment file: " + errno_text());
  auto copied = archive.stream(index, kMaxAttachmentEntryBytes,
                               [&file](std::string_view piece) { return write_all(file.get(), piece); });
  if (!copied.ok()) {
    if (copied.error_text() == kEntryTooLarge) return copied;
    return Error("Failed to write attachment: " + copied.error_text());
  }
  if (file.close_now() != 0) return Error("Failed to write attachment: " + errno_text());
  return {};
}

}  // namespace

std::optional<std::vector<std::string>> attachment_target(std::string_view entry_name) {
  if (!entry_name.starts_with(kAttachmentsPrefix) || entry_name.ends_with('/')) return std::nullopt;
  if (entry_name.find('\0') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= entry_name.size()) {
    std::size_t end = entry_name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = entry_name.size();
    const std::string_view part = entry_name.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      if (part.find(':') != std::string_view::npos) return std::nullopt;  // a drive or stream name
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  if (parts.size() < 2 || parts.front() != "attachments") return std::nullopt;
  parts.erase(parts.begin());
  return parts;
}

Status extract_attachments(const ZipReader& archive, const std::filesystem::path& root) {
  std::error_code ignored;
  std::filesystem::create_directories(root, ignored);
  UniqueFd root_folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!root_folder.valid()) return Error("Failed to create attachment file: " + errno_text());
  for (std::uint64_t index = 0; index < archive.entry_count(); ++index) {
    auto name = archive.entry_name(index);
    if (!name.ok()) return Error("Failed to read file from zip: " + name.error_text());
    const auto target = attachment_target(*name);
    if (!target) continue;
    TAVRELO_TRY(extract_one(archive, index, root_folder.get(), *target));
  }
  return {};
}

}  // namespace tavrelo::backup
