#include "backup/attachment_extraction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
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
  const auto declared = archive.declared_size(index);
  if (!declared.ok()) return Error("Failed to write attachment: " + declared.error_text());
  auto copied = archive.stream(index, std::min(kMaxAttachmentEntryBytes, *declared),
                               [&file](std::string_view piece) { return write_all(file.get(), piece); });
  if (!copied.ok()) {
    if (copied.error_text() == kEntryTooLarge) return copied;
    return Error("Failed to write attachment: " + copied.error_text());
  }
  if (file.close_now() != 0) return Error("Failed to write attachment: " + errno_text());
  return {};
}

// a + b, or none past `cap`: declared sizes are the archive's claims and may be anything.
std::optional<std::uint64_t> add_within(std::uint64_t a, std::uint64_t b, std::uint64_t cap) {
  if (a > cap || b > cap - a) return std::nullopt;
  return a + b;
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

std::optional<std::uint64_t> free_disk_space(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path existing = path;
  while (!existing.empty() && !std::filesystem::exists(existing, error)) {
    if (existing == existing.parent_path()) return std::nullopt;
    existing = existing.parent_path();
  }
  struct statvfs disk {};
  if (existing.empty() || ::statvfs(existing.c_str(), &disk) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
}

Status check_attachment_room(const ZipReader& archive, std::uint64_t archive_bytes,
                             const std::filesystem::path& root, const AttachmentLimits& limits) {
  std::uint64_t compressed_total = 0;
  std::uint64_t attachments_total = 0;
  for (std::uint64_t index = 0; index < archive.entry_count(); ++index) {
    TAVRELO_ASSIGN_OR_RETURN(const std::uint64_t compressed, archive.compressed_size(index));
    const auto sum = add_within(compressed_total, compressed, archive_bytes);
    if (!sum) return Error(std::string(kOverlappingEntries));
    compressed_total = *sum;
    TAVRELO_ASSIGN_OR_RETURN(const std::string name, archive.entry_name(index));
    if (!attachment_target(name)) continue;
    TAVRELO_ASSIGN_OR_RETURN(const std::uint64_t declared, archive.declared_size(index));
    const auto total = add_within(attachments_total, declared, limits.max_total_bytes);
    if (!total) return Error(std::string(kAttachmentsTooLarge));
    attachments_total = *total;
  }
  if (attachments_total > limits.expansion_floor_bytes &&
      attachments_total / std::max<std::uint64_t>(archive_bytes, 1) >= limits.max_expansion)
    return Error(std::string(kExpansionTooHigh));
  const auto free = limits.free_space ? limits.free_space(root) : std::nullopt;
  if (free && (*free < limits.free_space_reserve || *free - limits.free_space_reserve < attachments_total))
    return Error(std::string(kNotEnoughSpace));
  return {};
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
