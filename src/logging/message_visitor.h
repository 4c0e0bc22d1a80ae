#pragma once

#include <string>
#include <string_view>

namespace tavrelo::log {

// How an event recorded a field's value: as plain text, or in its debug form (numbers, booleans,
// errors, quoted strings and every other value).
enum class FieldKind { kText, kDebug };

struct EventField {
  std::string_view name;
  FieldKind kind = FieldKind::kText;
  std::string_view value;
};

// Renders an event's fields, in the order recorded, into the message of its log line: the field
// "message" as its text (a debug form loses one pair of enclosing double quotes), any other field as
// "name=value"; consecutive parts are separated by one space.
class MessageVisitor {
 public:
  void record(const EventField& field);
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

inline constexpr std::string_view kMessageFieldName = "message";

}  // namespace tavrelo::log
