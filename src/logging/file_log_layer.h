#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logging/logger_cell.h"
#include "logging/message_visitor.h"

namespace tavrelo::log {

enum class EventLevel { kTrace, kDebug, kInfo, kWarn, kError };

// A structured log event: its level, its target (a module path) and its fields in recorded order.
struct Event {
  EventLevel level = EventLevel::kInfo;
  std::string_view target;
  std::vector<EventField> fields;
};

// "TRACE", "DEBUG", "INFO", "WARN" or "ERROR".
std::string_view level_name(EventLevel level);

// Writes every event whose fields render to a non-empty message to the logger published in the
// cell; before publication it writes nothing. Events above the logger's level are dropped.
class FileLogLayer {
 public:
  explicit FileLogLayer(const LoggerCell& cell = *LOGGER) : cell_(cell) {}

  void on_event(const Event& event) const noexcept;

 private:
  const LoggerCell& cell_;
};

}  // namespace tavrelo::log
