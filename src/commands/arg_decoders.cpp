#include "commands/arg_decoders.h"

#include <limits>

#include "commands/json_shape_error.h"

namespace tavrelo::commands {

namespace {

template <typename Integer>
Result<Integer> decode_integer(const Json& value, std::string_view type_name) {
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())) {
      return Error{invalid_value_message(value, type_name)};
    }
    return static_cast<Integer>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<Integer>) {
      return Error{invalid_value_message(value, type_name)};
    } else {
      if (number < static_cast<std::int64_t>(std::numeric_limits<Integer>::min())) {
        return Error{invalid_value_message(value, type_name)};
      }
      return static_cast<Integer>(number);
    }
  }
  return Error{invalid_type_message(value, type_name)};
}

}  // namespace

Result<std::string> decode_arg(const Json& value, std::type_identity<std::string>) {
  if (!value.is_string()) return Error{invalid_type_message(value, expected::kString)};
  return value.get<std::string>();
}

Result<bool> decode_arg(const Json& value, std::type_identity<bool>) {
  if (!value.is_boolean()) return Error{invalid_type_message(value, expected::kBoolean)};
  return value.get<bool>();
}

Result<std::int64_t> decode_arg(const Json& value, std::type_identity<std::int64_t>) {
  return decode_integer<std::int64_t>(value, expected::kI64);
}

Result<std::uint32_t> decode_arg(const Json& value, std::type_identity<std::uint32_t>) {
  return decode_integer<std::uint32_t>(value, expected::kU32);
}

Result<double> decode_arg(const Json& value, std::type_identity<double>) {
  if (!value.is_number()) return Error{invalid_type_message(value, expected::kF64)};
  return value.get<double>();
}

Result<Json> decode_arg(const Json& value, std::type_identity<Json>) {
  return value;
}

Error not_a_sequence(const Json& value) {
  return Error{invalid_type_message(value, expected::kSequence)};
}

}  // namespace tavrelo::commands
