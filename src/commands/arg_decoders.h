#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "utils/json.h"
#include "utils/json_record.h"
#include "utils/result.h"

// Converts one present JSON argument to the type a command asks for. A value of the wrong shape
// fails with the JSON reader's own message (see json_shape_error.h).
//
// Records and enumerations described for the strict reader (utils/json_record.h) decode with
// it. Other types are added by declaring, in the type's own namespace,
//   Result<MyRecord> decode_arg(const Json& value, std::type_identity<MyRecord>);
// which `Args` finds by argument-dependent lookup.
namespace tavrelo::commands {

Result<std::string> decode_arg(const Json& value, std::type_identity<std::string>);
Result<bool> decode_arg(const Json& value, std::type_identity<bool>);
// Integers come only from JSON numbers without a fraction, inside the type's range.
Result<std::int64_t> decode_arg(const Json& value, std::type_identity<std::int64_t>);
Result<std::uint32_t> decode_arg(const Json& value, std::type_identity<std::uint32_t>);
// Any JSON number.
Result<double> decode_arg(const Json& value, std::type_identity<double>);
// Any value, null included.
Result<Json> decode_arg(const Json& value, std::type_identity<Json>);

template <typename T>
requires json::JsonRecord<T> || json::JsonEnum<T> Result<T> decode_arg(const Json& value,
                                                                       std::type_identity<T>) {
  return json::read_value<T>(value);
}

// Not a sequence: "invalid type: ..., expected a sequence".
Error not_a_sequence(const Json& value);

// A JSON array whose elements each decode as T; the first failing element's message is the error.
template <typename T>
Result<std::vector<T>> decode_arg(const Json& value, std::type_identity<std::vector<T>>) {
  if (!value.is_array()) return not_a_sequence(value);
  std::vector<T> elements;
  elements.reserve(value.size());
  for (const Json& element : value) {
    auto decoded = decode_arg(element, std::type_identity<T>{});
    if (!decoded) return decoded.error();
    elements.push_back(std::move(decoded).value());
  }
  return elements;
}

}  // namespace tavrelo::commands
