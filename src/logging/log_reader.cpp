#include "logging/log_reader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "logging/log_manager.h"
#include "logging/log_writer.h"
#include "utils/ascii.h"
#include "utils/utf8.h"

namespace tavrelo::log {

namespace {

namespace fs = std::filesystem;

std::string ascii_uppered(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Whether `lowered_needle` occurs in `haystack` with the haystack's ASCII letters lower-cased.
bool contains_folded(std::string_view haystack, std::string_view lowered_needle) {
  if (lowered_needle.empty()) return true;
  const auto found = std::search(haystack.begin(), haystack.end(), lowered_needle.begin(),
                                 lowered_needle.end(), [](char h, char n) { return ascii::lower(h) == n; });
  return found != haystack.end();
}

// A line split as the pattern ^\[(.*?)\] \[(.*?)\] \[(.*?)\] (.*)$ splits it. Taking the first
// occurrence of each separator is what the lazy groups settle on: when the first choice leaves
// no room for the rest, every later one leaves less.
struct LineFields {
  std::string_view timestamp, level, target, message;
};

std::optional<LineFields> split_line(std::string_view line) {
  if (line.empty() || line.front() != '[') return std::nullopt;
  const auto level_start = line.find("] [", 1);
  if (level_start == std::string_view::npos) return std::nullopt;
  const auto target_start = line.find("] [", level_start + 3);
  if (target_start == std::string_view::npos) return std::nullopt;
  const auto message_start = line.find("] ", target_start + 3);
  if (message_start == std::string_view::npos) return std::nullopt;
  return LineFields{
      line.substr(1, level_start - 1), line.substr(level_start + 3, target_start - level_start - 3),
      line.substr(target_start + 3, message_start - target_start - 3), line.substr(message_start + 2)};
}

// The query's filters in the form they are compared in.
struct Filters {
  std::optional<std::string> level;   // upper-cased; none for any
  std::optional<std::string> scope;   // lower-cased; none for any
  std::optional<std::string> search;  // lower-cased; none for any

  explicit Filters(const LogQuery& query) {
    if (query.filter_level) {
      std::string upper = ascii_uppered(*query.filter_level);
      if (upper != "ALL") level = std::move(upper);
    }
    if (query.scope) {
      std::string lowered = ascii::lower(*query.scope);
      if (!lowered.empty() && lowered != "all") scope = std::move(lowered);
    }
    if (query.search && !query.search->empty()) search = ascii::lower(*query.search);
  }

  bool pass(const LineFields& fields) const {
    if (level && fields.level != *level) return false;
    if (scope && !contains_folded(fields.target, *scope)) return false;
    if (search && !contains_folded(fields.message, *search) && !contains_folded(fields.target, *search))
      return false;
    return true;
  }
};

// A passing line: its fields, or none for a raw line.
struct Passing {
  std::string_view line;
  std::optional<LineFields> fields;
};

std::string reading_time() {
  std::string stamp = format_log_timestamp(process_clock().now());
  stamp.resize(stamp.size() - 4);  // whole seconds: "%Y-%m-%d %H:%M:%S"
  return stamp;
}

// One read of the whole file: a 5 MiB log character by character costs more than all the parsing.
std::optional<std::string> read_whole_file(const fs::path& path) {
  // A folder would open too, with a size that means nothing.
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  in.read(text.data(), size);
  // A file that shrank meanwhile keeps what was read.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

Json to_json(const LogEntry& entry) {
  Json object = Json::object();
  object["timestamp"] = entry.timestamp;
  object["level"] = entry.level;
  object["target"] = entry.target;
  object["message"] = entry.message;
  return object;
}

Json to_json(const std::vector<LogEntry>& entries) {
  Json array = Json::array();
  for (const auto& entry : entries) array.push_back(to_json(entry));
  return array;
}

fs::path log_file_for(const fs::path& log_dir, const std::optional<std::string>& file_name) {
  std::string name(kLogFileName);
  if (file_name) {
    std::string last = fs::path(*file_name).filename().string();
    if (!last.empty() && last != "." && last != "..") name = std::move(last);
  }
  if (name == kCrashLogName || name == kDatabaseErrorLogName) return log_dir.parent_path() / name;
  return log_dir / name;
}

std::vector<LogEntry> filter_log_text(std::string_view text, const LogQuery& query) {
  const Filters filters(query);
  std::vector<Passing> passing;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto fields = split_line(line)) {
      if (filters.pass(*fields)) passing.push_back({line, fields});
    } else if (!utf8::trim_white_space(line).empty()) {
      passing.push_back({line, std::nullopt});
    }
  }

  const std::uint64_t limit = std::max<std::uint64_t>(query.limit.value_or(kDefaultLogReadLimit), 1);
  const std::size_t first = passing.size() > limit ? passing.size() - static_cast<std::size_t>(limit) : 0;
  std::optional<std::string> raw_stamp;
  std::vector<LogEntry> entries;
  entries.reserve(passing.size() - first);
  for (std::size_t i = first; i < passing.size(); ++i) {
    const Passing& item = passing[i];
    if (item.fields) {
      entries.push_back({std::string(item.fields->timestamp), std::string(item.fields->level),
                         std::string(item.fields->target), std::string(item.fields->message)});
    } else {
      if (!raw_stamp) raw_stamp = reading_time();
      entries.push_back({*raw_stamp, "ERROR", std::string(kRawLineTarget), std::string(item.line)});
    }
  }
  return entries;
}

std::vector<LogEntry> read_system_logs(const fs::path& log_dir, const LogQuery& query) {
  auto text = read_whole_file(log_file_for(log_dir, query.file_name));
  if (!text) return {};
  if (!utf8::is_valid(*text)) *text = utf8::to_valid(*text);
  return filter_log_text(*text, query);
}

std::vector<LogEntry> read_system_logs(const LogQuery& query, const LoggerCell& cell) {
  const LogManager* logger = cell.get();
  if (logger == nullptr) return {};
  return read_system_logs(logger->log_dir(), query);
}

}  // namespace tavrelo::log
