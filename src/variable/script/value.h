#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavrelo::variable::script {

class Value;
using Array = std::vector<Value>;
using Map = std::map<std::string, Value, std::less<>>;

struct Unit {
  bool operator==(const Unit&) const = default;
};

// `start..end`, `start..=end` and `range(start, end, step)`.
struct Range {
  std::int64_t start = 0;
  std::int64_t end = 0;
  bool inclusive = false;
  std::int64_t step = 1;
  bool operator==(const Range&) const = default;
};

// A function pointer names a script function or a built-in.
struct FnPtr {
  std::string name;
  bool operator==(const FnPtr&) const = default;
};

// Shares one copy between values until one of them writes (values behave as copies, as in
// the language, without paying for a copy at every assignment or argument).
template <typename T>
class CopyOnWrite {
 public:
  explicit CopyOnWrite(T value) : data_(std::make_shared<T>(std::move(value))) {}
  const T& get() const { return *data_; }
  T& mutate() {
    if (data_.use_count() > 1) data_ = std::make_shared<T>(*data_);
    return *data_;
  }

 private:
  std::shared_ptr<T> data_;
};

enum class ValueType { Unit, Bool, Int, Float, Char, String, Array, Map, Range, FnPtr };

class Value {
 public:
  Value() = default;
  Value(Unit) {}
  Value(bool flag) : data_(flag) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char32_t> && !std::same_as<T, char>)
  Value(T number) : data_(static_cast<std::int64_t>(number)) {}
  Value(double number) : data_(number) {}
  Value(char32_t character) : data_(character) {}
  Value(std::string text) : data_(CopyOnWrite<std::string>(std::move(text))) {}
  Value(std::string_view text) : Value(std::string(text)) {}
  Value(const char* text) : Value(std::string(text)) {}
  Value(Array items) : data_(CopyOnWrite<Array>(std::move(items))) {}
  Value(Map entries) : data_(CopyOnWrite<Map>(std::move(entries))) {}
  Value(Range range) : data_(range) {}
  Value(FnPtr pointer) : data_(std::move(pointer)) {}

  ValueType type() const { return static_cast<ValueType>(data_.index()); }
  bool is(ValueType t) const { return type() == t; }
  bool is_unit() const { return is(ValueType::Unit); }
  bool is_number() const { return is(ValueType::Int) || is(ValueType::Float); }

  bool as_bool() const { return std::get<bool>(data_); }
  std::int64_t as_int() const { return std::get<std::int64_t>(data_); }
  double as_float() const { return std::get<double>(data_); }
  // An integer or a float as a float.
  double as_number() const { return is(ValueType::Int) ? static_cast<double>(as_int()) : as_float(); }
  char32_t as_char() const { return std::get<char32_t>(data_); }
  const std::string& as_string() const { return std::get<CopyOnWrite<std::string>>(data_).get(); }
  const Array& as_array() const { return std::get<CopyOnWrite<Array>>(data_).get(); }
  const Map& as_map() const { return std::get<CopyOnWrite<Map>>(data_).get(); }
  const Range& as_range() const { return std::get<Range>(data_); }
  const FnPtr& as_fn_ptr() const { return std::get<FnPtr>(data_); }

  std::string& mutable_string() { return std::get<CopyOnWrite<std::string>>(data_).mutate(); }
  Array& mutable_array() { return std::get<CopyOnWrite<Array>>(data_).mutate(); }
  Map& mutable_map() { return std::get<CopyOnWrite<Map>>(data_).mutate(); }

 private:
  std::variant<Unit, bool, std::int64_t, double, char32_t, CopyOnWrite<std::string>, CopyOnWrite<Array>,
               CopyOnWrite<Map>, Range, FnPtr>
      data_;
};

// The names `type_of` reports and error messages use.
std::string_view type_name(const Value& value);

// Equality as `==` sees it: integers and floats compare by value, containers element-wise,
// values of different types are unequal.
bool values_equal(const Value& left, const Value& right);

// Bytes of string, elements of arrays and entries of maps held by a value, nested ones
// included, and how deeply arrays and maps nest in it (0 for a value that is neither).
struct DataSize {
  std::size_t string_bytes = 0;
  std::size_t array_elements = 0;
  std::size_t map_entries = 0;
  std::size_t depth = 0;
};
DataSize measure(const Value& value);

}  // namespace tavrelo::variable::script
