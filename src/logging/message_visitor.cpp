#include "logging/message_visitor.h"

namespace tavrelo::log {

namespace {

std::string_view without_enclosing_quotes(std::string_view debug_form) {
  if (debug_form.size() >= 2 && debug_form.front() == '"' && debug_form.back() == '"') {
    return debug_form.substr(1, debug_form.size() - 2);
  }
  return debug_form;
}

}  // namespace

void MessageVisitor::record(const EventField& field) {
  if (!message_.empty()) message_.push_back(' ');
  if (field.name == kMessageFieldName) {
    message_.append(field.kind == FieldKind::kText ? field.value : without_enclosing_quotes(field.value));
  } else {
    message_.append(field.name).append("=").append(field.value);
  }
}

}  // namespace tavrelo::log
