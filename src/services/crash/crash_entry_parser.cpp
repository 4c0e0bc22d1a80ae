#include "services/crash/crash_entry_parser.h"

#include <optional>
#include <utility>

#include "services/crash/crash_entry.h"
#include "utils/utf8.h"

namespace tavrelo::crash {

namespace {

constexpr std::string_view kRootMarker = "ROOT FATAL PANIC at";
constexpr std::string_view kShortMarker = "PANIC at ";
constexpr std::string_view kBareMarker = " at ";
constexpr std::size_t kPlainMessageBytes = 2'048;

std::string trimmed(std::string_view text) {
  return std::string(utf8::trim_white_space(text));
}

std::string_view trim_start(std::string_view text) {
  const std::string_view inner = utf8::trim_white_space(text);
  if (inner.empty()) return {};
  return text.substr(static_cast<std::size_t>(inner.data() - text.data()));
}

// The text after the first `marker`, or none.
std::optional<std::string_view> after_first(std::string_view text, std::string_view marker) {
  const auto at = text.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  return text.substr(at + marker.size());
}

// At most the last `limit` bytes, starting at a character boundary.
std::string_view last_bytes(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t start = text.size() - limit;
  while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
  return text.substr(start);
}

// "location\nMessage: ...\nBacktrace:\n..." after a marker.
void parse_located_rest(std::string_view rest, ParsedCrash& parsed) {
  const auto line_end = rest.find('\n');
  if (line_end == std::string_view::npos) {
    parsed.location = trimmed(rest);
    return;
  }
  parsed.location = trimmed(rest.substr(0, line_end));
  const std::string_view remaining = rest.substr(line_end + 1);
  if (const auto after_message = after_first(remaining, "Message:")) {
    const auto backtrace_at = after_message->find("Backtrace:");
    if (backtrace_at == std::string_view::npos) {
      parsed.message = trimmed(*after_message);
    } else {
      parsed.message = trimmed(after_message->substr(0, backtrace_at));
      parsed.backtrace = trimmed(after_message->substr(backtrace_at + std::string_view("Backtrace:").size()));
    }
  } else if (const auto after_backtrace = after_first(remaining, "Backtrace:")) {
    parsed.backtrace = trimmed(*after_backtrace);
  }
}

}  // namespace

std::string_view newest_crash_entry(std::string_view log_text) {
  std::size_t end = log_text.size();
  while (true) {
    const auto separator = end < kEntrySeparator.size()
                               ? std::string_view::npos
                               : log_text.rfind(kEntrySeparator, end - kEntrySeparator.size());
    const bool first_segment = separator == std::string_view::npos;
    const std::size_t start = first_segment ? 0 : separator + kEntrySeparator.size();
    const std::string_view segment = utf8::trim_white_space(log_text.substr(start, end - start));
    if (!segment.empty()) return segment;
    if (first_segment) return utf8::trim_white_space(log_text);
    end = separator;
  }
}

ParsedCrash parse_crash_entry(std::string_view entry) {
  ParsedCrash parsed;
  if (const auto rest = after_first(entry, kRootMarker)) {
    parse_located_rest(trim_start(*rest), parsed);
  } else if (const auto short_rest = after_first(entry, kShortMarker)) {
    const auto colon = short_rest->find(": ");
    if (colon == std::string_view::npos) {
      parsed.message = trimmed(*short_rest);
    } else {
      parsed.location = trimmed(short_rest->substr(0, colon));
      parsed.message = trimmed(short_rest->substr(colon + 2));
    }
  } else if (const auto bare_rest = after_first(entry, kBareMarker)) {
    parse_located_rest(*bare_rest, parsed);
  } else {
    parsed.message = trimmed(last_bytes(entry, kPlainMessageBytes));
  }
  if (parsed.message.empty()) parsed.message = kUnknownPanicPayload;
  if (parsed.location.empty()) parsed.location = kUnknownLocation;
  return parsed;
}

}  // namespace tavrelo::crash
