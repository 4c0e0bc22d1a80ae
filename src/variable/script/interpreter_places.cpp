// Places: assignment to variables, elements, entries and characters of strings.
#include <algorithm>

#include "variable/script/indexing.h"
#include "variable/script/interpreter.h"
#include "variable/script/operators.h"
#include "variable/script/utf8.h"

namespace tavrelo::variable::script {

namespace {

// One step from a value to a part of it: a property name or an index expression.
struct Step {
  const Expr* expr;  // the Index or Property node
  Value key;
};

}  // namespace

Result<Value*> Interpreter::step_into(Value& current, const Value& key, bool for_assignment, Position position) {
  if (current.is(ValueType::Array) && key.is(ValueType::Int)) {
    const auto at = resolve_index(key.as_int(), current.as_array().size());
    if (!at) {
      return fail_at(array_index_out_of_bounds(key.as_int(), current.as_array().size()), position);
    }
    return &current.mutable_array()[*at];
  }
  if (current.is(ValueType::Map) && key.is(ValueType::String)) {
    if (for_assignment) return &current.mutable_map()[key.as_string()];
    if (!current.as_map().contains(key.as_string())) return static_cast<Value*>(nullptr);
    return &current.mutable_map().find(key.as_string())->second;
  }
  if (!for_assignment) return static_cast<Value*>(nullptr);
  return fail_at("Cannot assign into a part of a value of type " + std::string(type_name(current)), position);
}

// Index expressions are all evaluated before the first pointer into a value is taken, so that
// evaluating them cannot move what the pointer points at.
Result<Interpreter::Place> Interpreter::locate_place(const Expr& expr, bool for_assignment) {
  std::vector<Step> steps;
  const Expr* root = &expr;
  while (true) {
    if (const auto* index = std::get_if<node::Index>(&root->node)) {
      steps.push_back(Step{root, Value()});
      root = index->target.get();
    } else if (const auto* property = std::get_if<node::Property>(&root->node)) {
      steps.push_back(Step{root, Value(property->name)});
      root = property->target.get();
    } else {
      break;
    }
  }
  std::ranges::reverse(steps);
  for (Step& step : steps) {
    if (const auto* index = std::get_if<node::Index>(&step.expr->node)) {
      TAVRELO_ASSIGN_OR_RETURN(step.key, evaluate(*index->index));
    }
  }

  const bool is_this = std::holds_alternative<node::This>(root->node);
  const std::string_view name = is_this ? kThisVariable : std::get<node::Variable>(root->node).name;
  Place place;
  place.root = scope_.find(name);
  if (place.root == nullptr) {
    if (is_this) return fail_at("'this' is only available in a function called as a method", root->position);
    return fail_at("Variable not found: " + std::string(name), root->position);
  }
  // Refused before walking in, since walking in for an assignment creates missing map entries.
  if (for_assignment && place.root->is_constant) {
    return fail_at("Cannot assign to constant '" + std::string(name) + "'", expr.position);
  }
  place.slot = &place.root->value;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const bool last = i + 1 == steps.size();
    if (last && place.slot->is(ValueType::String) && step.key.is(ValueType::Int)) {
      const std::size_t length = utf8::length(place.slot->as_string());
      const auto at = resolve_index(step.key.as_int(), length);
      if (!at) {
        return fail_at(string_index_out_of_bounds(step.key.as_int(), length), step.expr->position);
      }
      place.char_index = *at;
      return place;
    }
    TAVRELO_ASSIGN_OR_RETURN(place.slot, step_into(*place.slot, step.key, for_assignment, step.expr->position));
    if (place.slot == nullptr) return place;
  }
  return place;
}

Status Interpreter::assign_character(const Place& place, Value value, Position position) {
  if (!value.is(ValueType::Char)) {
    return fail_at("Only a character can be assigned into a string, not " + std::string(type_name(value)), position);
  }
  std::string& text = place.slot->mutable_string();
  const std::size_t begin = utf8::byte_offset(text, *place.char_index);
  std::size_t end = begin;
  utf8::decode(text, end);
  text.replace(begin, end - begin, utf8::encode(value.as_char()));
  return check_size(*place.slot, position);
}

Result<Value> Interpreter::execute_node(const node::Assign& assign, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(Value value, evaluate(*assign.value));
  TAVRELO_ASSIGN_OR_RETURN(const Place place, locate_place(*assign.target, true));
  if (place.char_index) {
    if (assign.op) return fail_at("A character of a string can only be replaced with '='", position);
    TAVRELO_TRY(assign_character(place, std::move(value), position));
    return Value();
  }
  if (assign.op) {
    if (auto status = apply_compound(*assign.op, *place.slot, value); !status) return fail_at(status.error_text(), position);
  } else {
    *place.slot = std::move(value);
  }
  // A value assigned as a whole was checked when it was made; a changed part can make the
  // variable as a whole too large.
  if (assign.op || place.slot != &place.root->value) TAVRELO_TRY(check_size(place.root->value, position));
  return Value();
}

}  // namespace tavrelo::variable::script
