#pragma once

#include <optional>
#include <string>
#include <utility>

#include "utils/json_reader.h"

namespace tavrelo::json {

// A field of a partial change that can also clear the stored value: a missing key keeps it,
// null clears it, any other value replaces it. Declare it in a record with `defaulted_field`, so
// that a missing key reads as "keep".
template <typename T>
class FieldChange {
 public:
  FieldChange() = default;
  static FieldChange clear() { return FieldChange(Kind::clear, T{}); }
  static FieldChange set(T value) { return FieldChange(Kind::set, std::move(value)); }

  // The value after the change.
  std::optional<T> applied_to(std::optional<T> stored) const {
    switch (kind_) {
      case Kind::keep:
        return stored;
      case Kind::clear:
        return std::nullopt;
      case Kind::set:
        break;
    }
    return value_;
  }

 private:
  enum class Kind { keep, clear, set };
  FieldChange(Kind kind, T value) : kind_(kind), value_(std::move(value)) {}

  Kind kind_ = Kind::keep;
  T value_{};
};

template <typename T>
struct Decoder<FieldChange<T>> {
  static std::string expected() { return Decoder<T>::expected(); }

  static Result<FieldChange<T>> decode(Reader& reader) {
    if (reader.peek().kind == Token::Kind::Null) {
      reader.next();
      return FieldChange<T>::clear();
    }
    TAVRELO_ASSIGN_OR_RETURN(T value, Decoder<T>::decode(reader));
    return FieldChange<T>::set(std::move(value));
  }
};

}  // namespace tavrelo::json
