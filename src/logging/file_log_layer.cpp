#include "logging/file_log_layer.h"

namespace tavrelo::log {

std::string_view level_name(EventLevel level) {
  switch (level) {
    case EventLevel::kTrace:
      return "TRACE";
    case EventLevel::kDebug:
      return "DEBUG";
    case EventLevel::kInfo:
      return "INFO";
    case EventLevel::kWarn:
      return "WARN";
    case EventLevel::kError:
      return "ERROR";
  }
  return "INFO";
}

void FileLogLayer::on_event(const Event& event) const noexcept {
  LogManager* logger = cell_.get();
  // Before rendering: a line above the level costs no formatting.
  if (logger == nullptr || !logger->admits(level_name(event.level))) return;
  try {
    MessageVisitor visitor;
    for (const auto& field : event.fields) visitor.record(field);
    if (visitor.message().empty()) return;
    logger->enqueue_line(level_name(event.level), event.target, visitor.message());
  } catch (...) {
    // Out of memory: the event is dropped.
  }
}

}  // namespace tavrelo::log
