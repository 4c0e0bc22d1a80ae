// Array methods. push, insert, pop, shift, remove, clear, truncate, reverse, sort, dedup and
// retain change the array they are called on.
#include <algorithm>
#include <bit>

#include "variable/script/indexing.h"
#include "variable/script/native.h"
#include "variable/script/operators.h"
#include "variable/script/value_text.h"

namespace tavrelo::variable::script {

namespace {

using A = Accepts;
using Args = std::span<Value>;

Result<bool> truthy(NativeContext& context, const Value& value, std::string_view function) {
  if (!value.is(ValueType::Bool)) {
    return context.fail("The function given to " + std::string(function) + " must return a bool, not " +
                        std::string(type_name(value)));
  }
  return value.as_bool();
}

Result<Value> take_at(Value& target, std::optional<std::size_t> index) {
  if (!index) return Value();
  Array& items = target.mutable_array();
  Value removed = std::move(items[*index]);
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(*index));
  return removed;
}

// A merge sort, so that an order that is not consistent (NaN, a careless comparator) cannot
// break the sort, and so that a comparator's error ends it. `goes_first(x, y)` says whether x
// may stay before y.
template <typename GoesFirst>
Result<Array> merge_sort(Array items, GoesFirst goes_first) {
  Array buffer(items.size());
  for (std::size_t width = 1; width < items.size(); width *= 2) {
    for (std::size_t left = 0; left < items.size(); left += 2 * width) {
      const std::size_t middle = std::min(left + width, items.size());
      const std::size_t right = std::min(left + 2 * width, items.size());
      std::size_t i = left, j = middle, out = left;
      while (i < middle && j < right) {
        TAVRELO_ASSIGN_OR_RETURN(const bool first, goes_first(items[i], items[j]));
        buffer[out++] = first ? std::move(items[i++]) : std::move(items[j++]);
      }
      while (i < middle) buffer[out++] = std::move(items[i++]);
      while (j < right) buffer[out++] = std::move(items[j++]);
    }
    std::swap(items, buffer);
  }
  return items;
}

Result<Value> sort_natural(NativeContext& context, Value& target) {
  const Array& items = target.as_array();
  TAVRELO_TRY(context.charge(items.size() * std::bit_width(items.size())));
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (!compare_values(items[0], items[i])) {
      return context.fail("Cannot sort an array that mixes " + std::string(type_name(items[0])) + " and " +
                          std::string(type_name(items[i])));
    }
  }
  TAVRELO_ASSIGN_OR_RETURN(Array sorted, merge_sort(items, [](const Value& x, const Value& y) -> Result<bool> {
    return !(*compare_values(x, y) > 0);
  }));
  target = Value(std::move(sorted));
  return Value();
}

Result<Value> sort_with(NativeContext& context, Value& target, const FnPtr& comparator) {
  auto goes_first = [&](const Value& x, const Value& y) -> Result<bool> {
    TAVRELO_ASSIGN_OR_RETURN(const Value order, context.call(comparator, {x, y}));
    if (!order.is(ValueType::Int)) return context.fail("The comparator given to sort must return an integer");
    return order.as_int() <= 0;
  };
  TAVRELO_ASSIGN_OR_RETURN(Array sorted, merge_sort(target.as_array(), goes_first));
  target = Value(std::move(sorted));
  return Value();
}

Result<Value> map_items(NativeContext& context, const Array& items, const FnPtr& function) {
  Array mapped;
  mapped.reserve(items.size());
  for (const Value& item : items) {
    TAVRELO_ASSIGN_OR_RETURN(Value result, context.call(function, {item}));
    mapped.push_back(std::move(result));
  }
  return Value(std::move(mapped));
}

Result<Array> matching(NativeContext& context, const Array& items, const FnPtr& predicate, std::string_view name) {
  Array kept;
  for (const Value& item : items) {
    TAVRELO_ASSIGN_OR_RETURN(const Value verdict, context.call(predicate, {item}));
    TAVRELO_ASSIGN_OR_RETURN(const bool keep, truthy(context, verdict, name));
    if (keep) kept.push_back(item);
  }
  return kept;
}

// The index of the first item the predicate accepts, or nothing.
Result<std::optional<std::size_t>> find_first(NativeContext& context, const Array& items, const FnPtr& predicate,
                                              std::string_view name) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    TAVRELO_ASSIGN_OR_RETURN(const Value verdict, context.call(predicate, {items[i]}));
    TAVRELO_ASSIGN_OR_RETURN(const bool found, truthy(context, verdict, name));
    if (found) return std::optional<std::size_t>(i);
  }
  return std::optional<std::size_t>();
}

Result<Value> reduce(NativeContext& context, const Array& items, const FnPtr& function, Value accumulator) {
  for (const Value& item : items) {
    TAVRELO_ASSIGN_OR_RETURN(accumulator, context.call(function, {accumulator, item}));
  }
  return accumulator;
}

Result<Value> extract(const Array& items, std::int64_t start, std::int64_t count) {
  const std::size_t first = clamp_start(start, items.size());
  const std::size_t taken = clamp_count(count, first, items.size());
  return Value(Array(items.begin() + static_cast<std::ptrdiff_t>(first),
                     items.begin() + static_cast<std::ptrdiff_t>(first + taken)));
}

}  // namespace

void register_array_functions(NativeRegistry& r) {
  r.add("len", {A::Array}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_array().size()); });
  r.add("is_empty", {A::Array}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_array().empty()); });
  r.add("get", {A::Array, A::Int}, [](NativeContext&, Args a) -> Result<Value> {
    const auto index = resolve_index(a[1].as_int(), a[0].as_array().size());
    return index ? a[0].as_array()[*index] : Value();
  });

  r.add_mutating("push", {A::Array, A::Any}, [](NativeContext&, Args a) -> Result<Value> {
    a[0].mutable_array().push_back(std::move(a[1]));
    return Value();
  });
  r.add_mutating("append", {A::Array, A::Array}, [](NativeContext&, Args a) -> Result<Value> {
    Array& items = a[0].mutable_array();
    items.insert(items.end(), a[1].as_array().begin(), a[1].as_array().end());
    return Value();
  });
  r.add_mutating("insert", {A::Array, A::Int, A::Any}, [](NativeContext&, Args a) -> Result<Value> {
    Array& items = a[0].mutable_array();
    const std::size_t at = clamp_start(a[1].as_int(), items.size());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(a[2]));
    return Value();
  });
  r.add_mutating("pop", {A::Array}, [](NativeContext&, Args a) {
    return take_at(a[0], resolve_index(-1, a[0].as_array().size()));
  });
  r.add_mutating("shift", {A::Array}, [](NativeContext&, Args a) {
    return take_at(a[0], resolve_index(0, a[0].as_array().size()));
  });
  r.add_mutating("remove", {A::Array, A::Int}, [](NativeContext&, Args a) {
    return take_at(a[0], resolve_index(a[1].as_int(), a[0].as_array().size()));
  });
  r.add_mutating("clear", {A::Array}, [](NativeContext&, Args a) -> Result<Value> {
    a[0] = Value(Array{});
    return Value();
  });
  r.add_mutating("truncate", {A::Array, A::Int}, [](NativeContext&, Args a) -> Result<Value> {
    const std::int64_t length = std::max<std::int64_t>(a[1].as_int(), 0);
    if (static_cast<std::uint64_t>(length) < a[0].as_array().size()) {
      a[0].mutable_array().resize(static_cast<std::size_t>(length));
    }
    return Value();
  });
  r.add_mutating("reverse", {A::Array}, [](NativeContext&, Args a) -> Result<Value> {
    std::ranges::reverse(a[0].mutable_array());
    return Value();
  });
  r.add_mutating("sort", {A::Array}, [](NativeContext& c, Args a) { return sort_natural(c, a[0]); });
  r.add_mutating("sort", {A::Array, A::FnPtr},
                 [](NativeContext& c, Args a) { return sort_with(c, a[0], a[1].as_fn_ptr()); });
  r.add_mutating("dedup", {A::Array}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_array().size()));
    Array& items = a[0].mutable_array();
    items.erase(std::unique(items.begin(), items.end(), values_equal), items.end());
    return Value();
  });
  r.add_mutating("retain", {A::Array, A::FnPtr}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_ASSIGN_OR_RETURN(Array kept, matching(c, a[0].as_array(), a[1].as_fn_ptr(), "retain"));
    a[0] = Value(std::move(kept));
    return Value();
  });

  r.add("contains", {A::Array, A::Any}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_array().size()));
    return Value(std::ranges::any_of(a[0].as_array(), [&](const Value& item) { return values_equal(item, a[1]); }));
  });
  r.add("index_of", {A::Array, A::FnPtr}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_ASSIGN_OR_RETURN(const auto found, find_first(c, a[0].as_array(), a[1].as_fn_ptr(), "index_of"));
    return Value(found ? static_cast<std::int64_t>(*found) : std::int64_t{-1});
  });
  r.add("index_of", {A::Array, A::Any}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_array().size()));
    const Array& items = a[0].as_array();
    const auto found = std::ranges::find_if(items, [&](const Value& item) { return values_equal(item, a[1]); });
    return Value(found == items.end() ? std::int64_t{-1} : found - items.begin());
  });
  r.add("join", {A::Array, A::Text}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_array().size()));
    const std::string separator = to_display(a[1]);
    std::string joined;
    for (std::size_t i = 0; i < a[0].as_array().size(); ++i) {
      if (i > 0) joined += separator;
      joined += to_display(a[0].as_array()[i]);
      if (joined.size() > c.limits().max_string_size) break;  // the caller reports the size
    }
    return Value(std::move(joined));
  });
  r.add("extract", {A::Array, A::Int},
        [](NativeContext&, Args a) { return extract(a[0].as_array(), a[1].as_int(), INT64_MAX); });
  r.add("extract", {A::Array, A::Int, A::Int},
        [](NativeContext&, Args a) { return extract(a[0].as_array(), a[1].as_int(), a[2].as_int()); });

  r.add("map", {A::Array, A::FnPtr}, [](NativeContext& c, Args a) { return map_items(c, a[0].as_array(), a[1].as_fn_ptr()); });
  r.add("filter", {A::Array, A::FnPtr}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_ASSIGN_OR_RETURN(Array kept, matching(c, a[0].as_array(), a[1].as_fn_ptr(), "filter"));
    return Value(std::move(kept));
  });
  r.add("reduce", {A::Array, A::FnPtr},
        [](NativeContext& c, Args a) { return reduce(c, a[0].as_array(), a[1].as_fn_ptr(), Value()); });
  r.add("reduce", {A::Array, A::FnPtr, A::Any},
        [](NativeContext& c, Args a) { return reduce(c, a[0].as_array(), a[1].as_fn_ptr(), a[2]); });
  r.add("some", {A::Array, A::FnPtr}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_ASSIGN_OR_RETURN(const auto found, find_first(c, a[0].as_array(), a[1].as_fn_ptr(), "some"));
    return Value(found.has_value());
  });
  r.add("all", {A::Array, A::FnPtr}, [](NativeContext& c, Args a) -> Result<Value> {
    for (const Value& item : a[0].as_array()) {
      TAVRELO_ASSIGN_OR_RETURN(const Value verdict, c.call(a[1].as_fn_ptr(), {item}));
      TAVRELO_ASSIGN_OR_RETURN(const bool accepted, truthy(c, verdict, "all"));
      if (!accepted) return Value(false);
    }
    return Value(true);
  });
  r.add("find", {A::Array, A::FnPtr}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_ASSIGN_OR_RETURN(const auto found, find_first(c, a[0].as_array(), a[1].as_fn_ptr(), "find"));
    return found ? a[0].as_array()[*found] : Value();
  });
}

}  // namespace tavrelo::variable::script
