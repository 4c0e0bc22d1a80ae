#include "services/crash/crash_log_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "services/crash/crash_log_lock.h"
#include "utils/unique_fd.h"

namespace tavrelo::crash {

namespace {

// Writes all of `bytes` at `offset`, retrying short writes; stops at the first error.
void write_all_at(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
}

// Reads exactly `into.size()` bytes at `offset`; how many arrived before an error or the end.
std::size_t read_all_at(int fd, std::span<char> into, off_t offset) {
  std::size_t total = 0;
  while (total < into.size()) {
    const ssize_t got =
        pread(fd, into.data() + total, into.size() - total, offset + static_cast<off_t>(total));
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

}  // namespace

void write_entry_within_limit(const char* path, std::string_view entry, std::span<char> scratch) {
  const UniqueFd file(open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (file.get() < 0) return;
  struct stat status {};
  const std::size_t old_size =
      fstat(file.get(), &status) == 0 ? static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) : 0;

  // The file is rewritten in place and then cut to its new length, rather than emptied first:
  // emptying and refilling a file makes some file systems flush it at once, costing milliseconds.
  std::string_view kept_tail;
  std::string_view kept_entry = entry;
  if (entry.size() >= kCrashLogLimit) {
    kept_entry = entry.substr(0, kCrashLogLimit);
  } else if (entry.size() + old_size <= kCrashLogLimit) {
    write_all_at(file.get(), entry, static_cast<off_t>(old_size));
    return;
  } else {
    const std::size_t keep = std::min({old_size, kCrashLogLimit - entry.size(), scratch.size()});
    const std::size_t kept =
        read_all_at(file.get(), scratch.first(keep), static_cast<off_t>(old_size - keep));
    // A tail that could not be read whole counts as unreadable: the entry alone is written.
    kept_tail = std::string_view(scratch.data(), kept == keep ? kept : 0);
  }
  write_all_at(file.get(), kept_tail, 0);
  write_all_at(file.get(), kept_entry, static_cast<off_t>(kept_tail.size()));
  (void)ftruncate(file.get(), static_cast<off_t>(kept_tail.size() + kept_entry.size()));
}

void append_crash_entry(const std::filesystem::path& path, std::string_view entry) {
  std::vector<char> scratch(kCrashLogLimit);
  const CrashLogLock lock;
  write_entry_within_limit(path.c_str(), entry, scratch);
}

}  // namespace tavrelo::crash
