#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "logging/logger_cell.h"

namespace tavrelo::log {

inline constexpr std::string_view kClientDefaultTarget = "FRONTEND";
// Bytes of each field after escaping; a longer message ends in kClientTruncationMark.
inline constexpr std::size_t kClientMessageCap = 8 * 1024;
inline constexpr std::size_t kClientLabelCap = 128;
inline constexpr std::string_view kClientTruncationMark = " [truncated]";

struct ClientLogFields {
  std::string level;
  std::string target;
  std::string message;
};

// A page's log line made safe to write as one line: control characters (C0, DEL, C1 and the
// Unicode line and paragraph separators) become escapes such as "\n" or "\u{85}", "[" and "]" in
// the level and the target become "(" and ")", and each field is capped. So a page can neither
// start a second line nor shift the bracketed fields of its own. An empty scope is "FRONTEND".
ClientLogFields client_log_fields(std::string_view level, std::string_view scope, std::string_view message);

// Writes the page's line through `cell` (the process-wide logger by default).
void write_client_log(std::string_view level, std::string_view scope, std::string_view message,
                      const LoggerCell& cell = *LOGGER);

}  // namespace tavrelo::log
