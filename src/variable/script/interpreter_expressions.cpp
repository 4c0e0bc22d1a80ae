// Expressions: values, operators, indexing and properties.
#include "variable/script/indexing.h"
#include "variable/script/interpreter.h"
#include "variable/script/operators.h"
#include "variable/script/utf8.h"
#include "variable/script/value_text.h"

namespace tavrelo::variable::script {

Result<Value> Interpreter::evaluate(const Expr& expr) {
  TAVRELO_TRY(tick(expr.position));
  return std::visit([&](const auto& node) { return eval_node(node, expr.position); }, expr.node);
}

Result<Value> Interpreter::evaluate_optional(const ExprPtr& expr) {
  if (!expr) return Value();
  return evaluate(*expr);
}

// Evaluates left to right, leaving `reserved_front` empty values first (for a receiver).
Result<std::vector<Value>> Interpreter::evaluate_all(const std::vector<ExprPtr>& exprs, std::size_t reserved_front) {
  std::vector<Value> values(reserved_front);
  values.reserve(reserved_front + exprs.size());
  for (const ExprPtr& expr : exprs) {
    TAVRELO_ASSIGN_OR_RETURN(Value value, evaluate(*expr));
    values.push_back(std::move(value));
  }
  return values;
}

Result<Value> Interpreter::eval_node(const node::Literal& literal, Position position) {
  TAVRELO_TRY(check_size(literal.value, position));
  return literal.value;
}

Result<Value> Interpreter::eval_node(const node::Variable& variable, Position position) {
  const Variable* found = scope_.find(variable.name);
  if (found == nullptr) return fail_at("Variable not found: " + variable.name, position);
  return found->value;
}

Result<Value> Interpreter::eval_node(const node::This&, Position position) {
  const Variable* self = scope_.find(kThisVariable);
  if (self == nullptr) return fail_at("'this' is only available in a function called as a method", position);
  return self->value;
}

Result<Value> Interpreter::eval_node(const node::ArrayLiteral& array, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(std::vector<Value> items, evaluate_all(array.items, 0));
  Value value(std::move(items));
  TAVRELO_TRY(check_size(value, position));
  return value;
}

Result<Value> Interpreter::eval_node(const node::MapLiteral& map, Position position) {
  Map entries;
  for (const auto& [key, expr] : map.entries) {
    TAVRELO_ASSIGN_OR_RETURN(entries[key], evaluate(*expr));
  }
  Value value(std::move(entries));
  TAVRELO_TRY(check_size(value, position));
  return value;
}

Result<Value> Interpreter::eval_node(const node::Interpolation& interpolation, Position position) {
  std::string text;
  for (const ExprPtr& part : interpolation.parts) {
    TAVRELO_ASSIGN_OR_RETURN(const Value value, evaluate(*part));
    text += to_display(value);
    if (text.size() > limits_.max_string_size) break;  // reported just below
  }
  Value value(std::move(text));
  TAVRELO_TRY(check_size(value, position));
  return value;
}

Result<Value> Interpreter::eval_node(const node::Unary& unary, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(const Value operand, evaluate(*unary.operand));
  return locate(apply_unary(unary.op, operand), position);
}

Result<Value> Interpreter::eval_node(const node::Binary& binary, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(const Value left, evaluate(*binary.left));
  TAVRELO_ASSIGN_OR_RETURN(const Value right, evaluate(*binary.right));
  TAVRELO_ASSIGN_OR_RETURN(Value result, locate(apply_binary(binary.op, left, right), position));
  TAVRELO_TRY(check_size(result, position));
  return result;
}

Result<Value> Interpreter::eval_node(const node::Logical& logical, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(Value left, evaluate(*logical.left));
  if (logical.op == LogicalOp::Coalesce) {
    if (!left.is_unit()) return left;
    return evaluate(*logical.right);
  }
  const std::string spelling = logical.op == LogicalOp::And ? "&&" : "||";
  auto require_bool = [&](const Value& value) -> Status {
    if (value.is(ValueType::Bool)) return {};
    return fail_at("Operator '" + spelling + "' needs bool operands, not " + std::string(type_name(value)), position);
  };
  TAVRELO_TRY(require_bool(left));
  // Short-circuit: the right side runs only when it decides the result.
  if (left.as_bool() == (logical.op == LogicalOp::Or)) return left;
  TAVRELO_ASSIGN_OR_RETURN(Value right, evaluate(*logical.right));
  TAVRELO_TRY(require_bool(right));
  return right;
}

Result<Value> Interpreter::eval_node(const node::RangeExpr& range, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(const Value start, evaluate(*range.start));
  TAVRELO_ASSIGN_OR_RETURN(const Value end, evaluate(*range.end));
  if (!start.is(ValueType::Int) || !end.is(ValueType::Int)) {
    return fail_at("A range needs integer bounds, not " + std::string(type_name(start)) + " and " +
                       std::string(type_name(end)),
                   position);
  }
  return Value(Range{start.as_int(), end.as_int(), range.inclusive, 1});
}

Result<Value> Interpreter::index_value(const Value& target, const Value& index, Position position) {
  if (target.is(ValueType::Array) && index.is(ValueType::Int)) {
    const Array& items = target.as_array();
    const auto at = resolve_index(index.as_int(), items.size());
    if (!at) {
      return fail_at(array_index_out_of_bounds(index.as_int(), items.size()), position);
    }
    return items[*at];
  }
  if (target.is(ValueType::Map) && index.is(ValueType::String)) {
    const auto found = target.as_map().find(index.as_string());
    return found == target.as_map().end() ? Value() : found->second;
  }
  if (target.is(ValueType::String) && index.is(ValueType::Int)) {
    const std::string& text = target.as_string();
    const std::size_t length = utf8::length(text);
    const auto at = resolve_index(index.as_int(), length);
    if (!at) {
      return fail_at(string_index_out_of_bounds(index.as_int(), length), position);
    }
    std::size_t offset = utf8::byte_offset(text, *at);
    return Value(*utf8::decode(text, offset));
  }
  return fail_at("Cannot index a value of type " + std::string(type_name(target)) + " with " +
                     std::string(type_name(index)),
                 position);
}

Result<Value> Interpreter::eval_node(const node::Index& index, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(const Value target, evaluate(*index.target));
  TAVRELO_ASSIGN_OR_RETURN(const Value key, evaluate(*index.index));
  return index_value(target, key, position);
}

// `map.key` reads an entry (() when absent); on other values a property is a built-in
// getter such as `text.len`.
Result<Value> Interpreter::eval_node(const node::Property& property, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(Value target, evaluate(*property.target));
  if (target.is(ValueType::Map)) {
    const auto found = target.as_map().find(property.name);
    return found == target.as_map().end() ? Value() : found->second;
  }
  std::vector<Value> args;
  args.push_back(std::move(target));
  if (const NativeOverload* getter = natives_.find(property.name, args); getter && !getter->mutates_receiver) {
    return call_native(*getter, args, position);
  }
  return fail_at("Property '" + property.name + "' is not available on " + std::string(type_name(args[0])),
                 position);
}

Result<Value> Interpreter::eval_node(const node::Closure& closure, Position) {
  return Value(FnPtr{closure.function_name});
}

}  // namespace tavrelo::variable::script
