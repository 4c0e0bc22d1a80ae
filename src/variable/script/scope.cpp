#include "variable/script/scope.h"

namespace tavrelo::variable::script {

Result<Variable*> Scope::declare(std::string_view name, Value value, bool is_constant) {
  if (variables_.size() - frame_start() >= max_per_frame_) {
    return Error("Too many variables (limit " + std::to_string(max_per_frame_) + ")");
  }
  variables_.push_back(Variable{name, std::move(value), is_constant});
  return &variables_.back();
}

Variable* Scope::find(std::string_view name) {
  for (std::size_t i = variables_.size(); i > frame_start(); --i) {
    if (variables_[i - 1].name == name) return &variables_[i - 1];
  }
  return nullptr;
}

void Scope::truncate(std::size_t mark) {
  while (variables_.size() > mark) variables_.pop_back();
}

void Scope::leave_frame() {
  truncate(frame_start());
  frame_starts_.pop_back();
}

}  // namespace tavrelo::variable::script
