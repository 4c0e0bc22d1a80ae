#include "variable/script/value.h"

#include <algorithm>

namespace tavrelo::variable::script {

std::string_view type_name(const Value& value) {
  switch (value.type()) {
    case ValueType::Unit: return "()";
    case ValueType::Bool: return "bool";
    case ValueType::Int: return "i64";
    case ValueType::Float: return "f64";
    case ValueType::Char: return "char";
    case ValueType::String: return "string";
    case ValueType::Array: return "array";
    case ValueType::Map: return "map";
    case ValueType::Range: return value.as_range().inclusive ? "range=" : "range";
    case ValueType::FnPtr: return "Fn";
  }
  return "?";
}

bool values_equal(const Value& left, const Value& right) {
  if (left.is_number() && right.is_number()) {
    if (left.is(ValueType::Int) && right.is(ValueType::Int)) return left.as_int() == right.as_int();
    return left.as_number() == right.as_number();
  }
  if (left.type() != right.type()) return false;
  switch (left.type()) {
    case ValueType::Unit: return true;
    case ValueType::Bool: return left.as_bool() == right.as_bool();
    case ValueType::Char: return left.as_char() == right.as_char();
    case ValueType::String: return left.as_string() == right.as_string();
    case ValueType::Array:
      return std::ranges::equal(left.as_array(), right.as_array(), values_equal);
    case ValueType::Map:
      return std::ranges::equal(left.as_map(), right.as_map(), [](const auto& a, const auto& b) {
        return a.first == b.first && values_equal(a.second, b.second);
      });
    case ValueType::Range: return left.as_range() == right.as_range();
    case ValueType::FnPtr: return left.as_fn_ptr() == right.as_fn_ptr();
    case ValueType::Int:
    case ValueType::Float: break;
  }
  return false;
}

namespace {

void add_size(const Value& value, DataSize& size, std::size_t level) {
  switch (value.type()) {
    case ValueType::String: size.string_bytes += value.as_string().size(); break;
    case ValueType::Array:
      size.depth = std::max(size.depth, level + 1);
      size.array_elements += value.as_array().size();
      for (const Value& item : value.as_array()) add_size(item, size, level + 1);
      break;
    case ValueType::Map:
      size.depth = std::max(size.depth, level + 1);
      size.map_entries += value.as_map().size();
      for (const auto& [key, item] : value.as_map()) {
        size.string_bytes += key.size();
        add_size(item, size, level + 1);
      }
      break;
    default: break;
  }
}

}  // namespace

DataSize measure(const Value& value) {
  DataSize size;
  add_size(value, size, 0);
  return size;
}

}  // namespace tavrelo::variable::script
