#include "variable/script/native.h"

#include <algorithm>

namespace tavrelo::variable::script {

namespace {

bool accepts(Accepts kind, const Value& value) {
  switch (kind) {
    case Accepts::Any: return true;
    case Accepts::Bool: return value.is(ValueType::Bool);
    case Accepts::Int: return value.is(ValueType::Int);
    case Accepts::Float: return value.is(ValueType::Float);
    case Accepts::Number: return value.is_number();
    case Accepts::Char: return value.is(ValueType::Char);
    case Accepts::String: return value.is(ValueType::String);
    case Accepts::Text: return value.is(ValueType::String) || value.is(ValueType::Char);
    case Accepts::Array: return value.is(ValueType::Array);
    case Accepts::Map: return value.is(ValueType::Map);
    case Accepts::Range: return value.is(ValueType::Range);
    case Accepts::FnPtr: return value.is(ValueType::FnPtr);
  }
  return false;
}

}  // namespace

void NativeRegistry::add(std::string_view name, std::initializer_list<Accepts> params, NativeFn function) {
  overloads_[std::string(name)].push_back(NativeOverload{params, function, false});
}

void NativeRegistry::add_mutating(std::string_view name, std::initializer_list<Accepts> params, NativeFn function) {
  overloads_[std::string(name)].push_back(NativeOverload{params, function, true});
}

const NativeOverload* NativeRegistry::find(std::string_view name, std::span<const Value> args) const {
  const auto entry = overloads_.find(name);
  if (entry == overloads_.end()) return nullptr;
  for (const NativeOverload& overload : entry->second) {
    if (overload.params.size() != args.size()) continue;
    if (std::ranges::equal(overload.params, args, accepts)) return &overload;
  }
  return nullptr;
}

std::string describe_call(std::string_view name, std::span<const Value> args) {
  std::string text = std::string(name) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += type_name(args[i]);
  }
  return text + ")";
}

const NativeRegistry& standard_library() {
  static const NativeRegistry registry = [] {
    NativeRegistry built;
    register_core_functions(built);
    register_math_functions(built);
    register_string_functions(built);
    register_array_functions(built);
    register_map_functions(built);
    register_host_functions(built);
    return built;
  }();
  return registry;
}

}  // namespace tavrelo::variable::script
