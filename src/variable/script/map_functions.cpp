// Object map methods. remove, clear and set change the map they are called on.
#include "variable/script/native.h"

namespace tavrelo::variable::script {

namespace {

using A = Accepts;
using Args = std::span<Value>;

}  // namespace

void register_map_functions(NativeRegistry& r) {
  r.add("len", {A::Map}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_map().size()); });
  r.add("is_empty", {A::Map}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_map().empty()); });
  r.add("contains", {A::Map, A::String}, [](NativeContext&, Args a) -> Result<Value> {
    return Value(a[0].as_map().contains(a[1].as_string()));
  });
  r.add("get", {A::Map, A::String}, [](NativeContext&, Args a) -> Result<Value> {
    const auto found = a[0].as_map().find(a[1].as_string());
    return found == a[0].as_map().end() ? Value() : found->second;
  });
  r.add("keys", {A::Map}, [](NativeContext&, Args a) -> Result<Value> {
    Array keys;
    for (const auto& entry : a[0].as_map()) keys.emplace_back(entry.first);
    return Value(std::move(keys));
  });
  r.add("values", {A::Map}, [](NativeContext&, Args a) -> Result<Value> {
    Array values;
    for (const auto& entry : a[0].as_map()) values.push_back(entry.second);
    return Value(std::move(values));
  });
  r.add_mutating("set", {A::Map, A::String, A::Any}, [](NativeContext&, Args a) -> Result<Value> {
    a[0].mutable_map()[a[1].as_string()] = std::move(a[2]);
    return Value();
  });
  r.add_mutating("remove", {A::Map, A::String}, [](NativeContext&, Args a) -> Result<Value> {
    const auto found = a[0].as_map().find(a[1].as_string());
    if (found == a[0].as_map().end()) return Value();
    Map& entries = a[0].mutable_map();
    const auto entry = entries.find(a[1].as_string());
    Value removed = std::move(entry->second);
    entries.erase(entry);
    return removed;
  });
  r.add_mutating("clear", {A::Map}, [](NativeContext&, Args a) -> Result<Value> {
    a[0] = Value(Map{});
    return Value();
  });
}

}  // namespace tavrelo::variable::script
