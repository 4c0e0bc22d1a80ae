#include "popups/diagnostics_tail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

#include "popups/diagnostics.h"
#include "utils/unique_fd.h"
#include "utils/utf8.h"

namespace tavrelo::magic_menu {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";

Error read_failure(const fs::path& file, std::string_view reason) {
  return Error("Failed to read " + file.string() + ": " + std::string(reason));
}

Error read_failure_from_errno(const fs::path& file) {
  return read_failure(file, std::error_code(errno, std::generic_category()).message());
}

// The whole file as UTF-8 text; none when it does not exist.
Result<std::optional<std::string>> read_text_file(const fs::path& file) {
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT) return std::optional<std::string>();
    return read_failure_from_errno(file);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return read_failure_from_errno(file);
  std::string text;
  // One spare byte lets the read that finds the end do so without growing the buffer.
  text.resize(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1);
  std::size_t filled = 0;
  for (;;) {
    // A writer may append meanwhile: read on to the end, growing the buffer as needed.
    if (filled == text.size()) text.resize(text.size() * 2);
    const ssize_t got = ::read(fd.get(), text.data() + filled, text.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return read_failure_from_errno(file);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  text.resize(filled);
  if (!utf8::is_valid(text)) return read_failure(file, kNotUtf8);
  return std::optional<std::string>(std::move(text));
}

std::size_t wanted_lines(std::optional<std::uint64_t> max_lines) {
  if (!max_lines) return kDefaultDiagnosticsTailLines;
  const std::uint64_t at_least_one = std::max<std::uint64_t>(*max_lines, 1);
  return static_cast<std::size_t>(
      std::min<std::uint64_t>(at_least_one, std::numeric_limits<std::size_t>::max()));
}

std::string_view without_carriage_return(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::vector<std::string_view> last_lines(std::string_view text, std::size_t count) {
  std::vector<std::string_view> lines;
  if (text.empty() || count == 0) return lines;
  const bool ends_with_line_feed = text.back() == '\n';
  if (ends_with_line_feed) text.remove_suffix(1);
  std::size_t end = text.size();
  while (lines.size() < count) {
    const std::size_t line_feed = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
    const std::size_t start = line_feed == std::string_view::npos ? 0 : line_feed + 1;
    const std::string_view line = text.substr(start, end - start);
    // Only a line a line feed ends has its carriage return dropped.
    const bool last_without_line_feed = lines.empty() && !ends_with_line_feed;
    lines.push_back(last_without_line_feed ? line : without_carriage_return(line));
    if (line_feed == std::string_view::npos) break;
    end = line_feed;
  }
  std::reverse(lines.begin(), lines.end());
  return lines;
}

Result<std::string> read_diagnostics_tail(std::optional<std::uint64_t> max_lines) {
  const auto folder = diagnostics_folder();
  if (!folder) return std::string();
  const std::size_t wanted = wanted_lines(max_lines);

  TAVRELO_ASSIGN_OR_RETURN(std::optional<std::string> current,
                           read_text_file(*folder / kDiagnosticsFileName));
  std::vector<std::string_view> lines = last_lines(current ? *current : std::string_view(), wanted);
  // The older lines are in the rotated file; read it only when the current one falls short.
  std::optional<std::string> rotated;
  if (lines.size() < wanted) {
    TAVRELO_ASSIGN_OR_RETURN(rotated, read_text_file(*folder / kRotatedDiagnosticsFileName));
    if (rotated) {
      const auto older = last_lines(*rotated, wanted - lines.size());
      lines.insert(lines.begin(), older.begin(), older.end());
    }
  }

  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined.push_back('\n');
    joined.append(lines[i]);
  }
  return joined;
}

}  // namespace tavrelo::magic_menu
