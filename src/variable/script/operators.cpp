#include "variable/script/operators.h"

#include <cmath>
#include <compare>

#include "variable/script/utf8.h"
#include "variable/script/value_text.h"

namespace tavrelo::variable::script {

namespace {

using Int = std::int64_t;

Error not_defined(BinaryOp op, const Value& left, const Value& right) {
  return Error("Operator '" + std::string(operator_spelling(op)) + "' cannot be applied to " +
               std::string(type_name(left)) + " and " + std::string(type_name(right)));
}

Error overflow(BinaryOp op, Int left, Int right) {
  return Error("Arithmetic overflow: " + std::to_string(left) + " " + std::string(operator_spelling(op)) + " " +
               std::to_string(right));
}

Result<Value> integer_power(Int base, Int exponent) {
  if (exponent < 0) {
    return Error("Integer raised to a negative power: " + std::to_string(base) + " ** " + std::to_string(exponent));
  }
  Int result = 1;
  Int factor = base;
  for (Int e = exponent; e > 0; e >>= 1) {
    if ((e & 1) && __builtin_mul_overflow(result, factor, &result)) return overflow(BinaryOp::Power, base, exponent);
    if (e > 1 && __builtin_mul_overflow(factor, factor, &factor)) return overflow(BinaryOp::Power, base, exponent);
  }
  return Value(result);
}

Result<Value> integer_shift(BinaryOp op, Int left, Int right) {
  if (right < 0 || right >= 64) {
    return Error("Shift amount out of range: " + std::to_string(left) + " " + std::string(operator_spelling(op)) +
                 " " + std::to_string(right));
  }
  if (op == BinaryOp::ShiftLeft) return Value(static_cast<Int>(static_cast<std::uint64_t>(left) << right));
  return Value(left >> right);
}

Result<Value> integer_arithmetic(BinaryOp op, Int left, Int right) {
  Int result = 0;
  switch (op) {
    case BinaryOp::Add:
      if (__builtin_add_overflow(left, right, &result)) return overflow(op, left, right);
      return Value(result);
    case BinaryOp::Subtract:
      if (__builtin_sub_overflow(left, right, &result)) return overflow(op, left, right);
      return Value(result);
    case BinaryOp::Multiply:
      if (__builtin_mul_overflow(left, right, &result)) return overflow(op, left, right);
      return Value(result);
    case BinaryOp::Divide:
    case BinaryOp::Remainder:
      if (right == 0) {
        return Error("Division by zero: " + std::to_string(left) + " " + std::string(operator_spelling(op)) + " 0");
      }
      if (left == INT64_MIN && right == -1) return overflow(op, left, right);
      return Value(op == BinaryOp::Divide ? left / right : left % right);
    case BinaryOp::Power: return integer_power(left, right);
    case BinaryOp::ShiftLeft:
    case BinaryOp::ShiftRight: return integer_shift(op, left, right);
    case BinaryOp::BitAnd: return Value(left & right);
    case BinaryOp::BitOr: return Value(left | right);
    case BinaryOp::BitXor: return Value(left ^ right);
    default: return not_defined(op, Value(left), Value(right));
  }
}

Result<Value> float_arithmetic(BinaryOp op, double left, double right) {
  switch (op) {
    case BinaryOp::Add: return Value(left + right);
    case BinaryOp::Subtract: return Value(left - right);
    case BinaryOp::Multiply: return Value(left * right);
    case BinaryOp::Divide:
    case BinaryOp::Remainder:
      if (right == 0.0) {
        return Error("Division by zero: " + format_float(left) + " " + std::string(operator_spelling(op)) + " " +
                     format_float(right));
      }
      return Value(op == BinaryOp::Divide ? left / right : std::fmod(left, right));
    case BinaryOp::Power: return Value(std::pow(left, right));
    default: return not_defined(op, Value(left), Value(right));
  }
}

bool is_comparison(BinaryOp op) {
  return op == BinaryOp::Equal || op == BinaryOp::NotEqual || op == BinaryOp::Less || op == BinaryOp::LessEqual ||
         op == BinaryOp::Greater || op == BinaryOp::GreaterEqual;
}

Result<Value> compare(BinaryOp op, const Value& left, const Value& right) {
  if (op == BinaryOp::Equal) return Value(values_equal(left, right));
  if (op == BinaryOp::NotEqual) return Value(!values_equal(left, right));
  const auto order = compare_values(left, right);
  if (!order) {
    // Values of different types are simply not ordered; values of one type without an
    // order (arrays, maps) are a mistake worth reporting.
    if (left.type() != right.type() && !(left.is_number() && right.is_number())) return Value(false);
    return not_defined(op, left, right);
  }
  switch (op) {
    case BinaryOp::Less: return Value(*order < 0);
    case BinaryOp::LessEqual: return Value(*order <= 0);
    case BinaryOp::Greater: return Value(*order > 0);
    default: return Value(*order >= 0);
  }
}

bool range_contains(const Range& range, Int number) {
  if (range.step > 0) {
    const bool inside = number >= range.start && (range.inclusive ? number <= range.end : number < range.end);
    return inside && (number - range.start) % range.step == 0;
  }
  const bool inside = number <= range.start && (range.inclusive ? number >= range.end : number > range.end);
  return inside && (range.start - number) % -range.step == 0;
}

Result<Value> contains(const Value& item, const Value& container) {
  switch (container.type()) {
    case ValueType::Array:
      for (const Value& element : container.as_array()) {
        if (values_equal(element, item)) return Value(true);
      }
      return Value(false);
    case ValueType::String:
      if (item.is(ValueType::String)) return Value(container.as_string().find(item.as_string()) != std::string::npos);
      if (item.is(ValueType::Char)) {
        return Value(container.as_string().find(utf8::encode(item.as_char())) != std::string::npos);
      }
      break;
    case ValueType::Map:
      if (item.is(ValueType::String)) return Value(container.as_map().contains(item.as_string()));
      break;
    case ValueType::Range:
      if (item.is(ValueType::Int)) return Value(range_contains(container.as_range(), item.as_int()));
      break;
    default: break;
  }
  return not_defined(BinaryOp::In, item, container);
}

bool is_text(const Value& value) { return value.is(ValueType::String) || value.is(ValueType::Char); }

Result<Value> add(const Value& left, const Value& right) {
  if (left.is(ValueType::String) || right.is(ValueType::String) ||
      (left.is(ValueType::Char) && right.is(ValueType::Char))) {
    return Value(to_display(left) + to_display(right));
  }
  if (left.is(ValueType::Array) && right.is(ValueType::Array)) {
    Array joined = left.as_array();
    joined.insert(joined.end(), right.as_array().begin(), right.as_array().end());
    return Value(std::move(joined));
  }
  if (left.is(ValueType::Map) && right.is(ValueType::Map)) {
    Map merged = right.as_map();
    merged.insert(left.as_map().begin(), left.as_map().end());  // keeps the right side's values
    return Value(std::move(merged));
  }
  return not_defined(BinaryOp::Add, left, right);
}

}  // namespace

std::string_view operator_spelling(BinaryOp op) {
  switch (op) {
    case BinaryOp::Add: return "+";
    case BinaryOp::Subtract: return "-";
    case BinaryOp::Multiply: return "*";
    case BinaryOp::Divide: return "/";
    case BinaryOp::Remainder: return "%";
    case BinaryOp::Power: return "**";
    case BinaryOp::ShiftLeft: return "<<";
    case BinaryOp::ShiftRight: return ">>";
    case BinaryOp::BitAnd: return "&";
    case BinaryOp::BitOr: return "|";
    case BinaryOp::BitXor: return "^";
    case BinaryOp::Equal: return "==";
    case BinaryOp::NotEqual: return "!=";
    case BinaryOp::Less: return "<";
    case BinaryOp::LessEqual: return "<=";
    case BinaryOp::Greater: return ">";
    case BinaryOp::GreaterEqual: return ">=";
    case BinaryOp::In: return "in";
  }
  return "?";
}

std::optional<std::partial_ordering> compare_values(const Value& left, const Value& right) {
  if (left.is(ValueType::Int) && right.is(ValueType::Int)) return left.as_int() <=> right.as_int();
  if (left.is_number() && right.is_number()) return left.as_number() <=> right.as_number();
  if (is_text(left) && is_text(right)) {
    if (left.is(ValueType::Char) && right.is(ValueType::Char)) return left.as_char() <=> right.as_char();
    return to_display(left) <=> to_display(right);
  }
  if (left.is(ValueType::Bool) && right.is(ValueType::Bool)) return left.as_bool() <=> right.as_bool();
  return std::nullopt;
}

Result<Value> apply_unary(UnaryOp op, const Value& operand) {
  switch (op) {
    case UnaryOp::Negate:
      if (operand.is(ValueType::Int)) {
        if (operand.as_int() == INT64_MIN) return Error("Arithmetic overflow: -(" + std::to_string(INT64_MIN) + ")");
        return Value(-operand.as_int());
      }
      if (operand.is(ValueType::Float)) return Value(-operand.as_float());
      return Error("Operator '-' cannot be applied to " + std::string(type_name(operand)));
    case UnaryOp::Plus:
      if (operand.is_number()) return operand;
      return Error("Operator '+' cannot be applied to " + std::string(type_name(operand)));
    case UnaryOp::Not:
      if (operand.is(ValueType::Bool)) return Value(!operand.as_bool());
      return Error("Operator '!' cannot be applied to " + std::string(type_name(operand)));
  }
  return operand;
}

Result<Value> apply_binary(BinaryOp op, const Value& left, const Value& right) {
  if (is_comparison(op)) return compare(op, left, right);
  if (op == BinaryOp::In) return contains(left, right);
  if (op == BinaryOp::Add && !(left.is_number() && right.is_number())) return add(left, right);
  if (left.is(ValueType::Int) && right.is(ValueType::Int)) return integer_arithmetic(op, left.as_int(), right.as_int());
  if (left.is_number() && right.is_number()) return float_arithmetic(op, left.as_number(), right.as_number());
  if (left.is(ValueType::Bool) && right.is(ValueType::Bool)) {
    switch (op) {
      case BinaryOp::BitAnd: return Value(left.as_bool() && right.as_bool());
      case BinaryOp::BitOr: return Value(left.as_bool() || right.as_bool());
      case BinaryOp::BitXor: return Value(left.as_bool() != right.as_bool());
      default: break;
    }
  }
  return not_defined(op, left, right);
}

Status apply_compound(BinaryOp op, Value& target, const Value& operand) {
  if (op == BinaryOp::Add && target.is(ValueType::String)) {
    target.mutable_string() += to_display(operand);
    return {};
  }
  if (op == BinaryOp::Add && target.is(ValueType::Array)) {
    Array& items = target.mutable_array();
    if (operand.is(ValueType::Array)) {
      items.insert(items.end(), operand.as_array().begin(), operand.as_array().end());
    } else {
      items.push_back(operand);
    }
    return {};
  }
  TAVRELO_ASSIGN_OR_RETURN(target, apply_binary(op, target, operand));
  return {};
}

}  // namespace tavrelo::variable::script
