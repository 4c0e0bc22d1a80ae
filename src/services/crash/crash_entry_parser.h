#pragma once

#include <string>
#include <string_view>

namespace tavrelo::crash {

struct ParsedCrash {
  std::string location;  // "unknown location" when the entry names none
  std::string message;   // "unknown panic payload" when the entry has none
  std::string backtrace;
};

inline constexpr std::string_view kUnknownPanicPayload = "unknown panic payload";

// The newest entry of a crash log's text: the last segment between separator lines that is not
// blank, trimmed; the whole text when there is none.
std::string_view newest_crash_entry(std::string_view log_text);

// Location, message and backtrace of one entry. Besides this program's own entry form it reads
// the shorter "PANIC at path: message" and "... at location" forms; any other text is the message
// (its last 2,048 bytes).
ParsedCrash parse_crash_entry(std::string_view entry);

}  // namespace tavrelo::crash
