#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "utils/json_reader.h"
#include "utils/json_writer.h"

// Records and enumerations described once, read strictly and written with every field in
// declaration order:
//
//   template <> struct json::RecordTraits<Group> {
//     static constexpr std::string_view name = "Group";
//     static auto fields() {
//       return std::make_tuple(json::field("uuid", &Group::uuid),
//                              json::defaulted_field("is_pinned", &Group::is_pinned), ...);
//     }
//   };
//   template <> struct json::EnumTraits<MatchingMode> {
//     static constexpr std::string_view name = "MatchingMode";
//     static constexpr std::array variants{json::Variant{MatchingMode::Strict, "Strict"}, ...};
//   };
//
// A record is read from an object (unknown keys skipped, a known key given twice refused,
// required keys checked in declaration order once the object has ended) or from an array of its
// values in declaration order. An enumeration is read from its variant name, or from a
// one-member object {"Name": null}.
namespace tavrelo::json {

template <typename T>
struct RecordTraits;

template <typename E>
struct EnumTraits;

template <typename E>
struct Variant {
  E value;
  std::string_view name;
};
template <typename E>
Variant(E, std::string_view) -> Variant<E>;

template <typename Class, typename Member>
struct Field {
  using member_type = Member;

  std::string_view key;
  Member Class::*member;
  std::optional<Member> fallback{};  // taken when the key is missing
  std::string_view alias{};          // a second accepted key; errors still name `key`

  Field or_key(std::string_view other) const {
    Field copy = *this;
    copy.alias = other;
    return copy;
  }
  bool matches(std::string_view name) const { return name == key || (!alias.empty() && name == alias); }
};

// A field whose key must be present. Members of type std::optional may always be missing or null.
template <typename Class, typename Member>
Field<Class, Member> field(std::string_view key, Member Class::*member) {
  return {key, member};
}

// A field that takes `fallback` when its key is missing (also at the end of the array form).
template <typename Class, typename Member>
Field<Class, Member> defaulted_field(std::string_view key, Member Class::*member,
                                     std::type_identity_t<Member> fallback = {}) {
  return {key, member, std::move(fallback)};
}

template <typename T>
concept JsonRecord = requires {
  { RecordTraits<T>::name } -> std::convertible_to<std::string_view>;
  RecordTraits<T>::fields();
};

template <typename E>
concept JsonEnum = std::is_enum_v<E> && requires {
  { EnumTraits<E>::name } -> std::convertible_to<std::string_view>;
  EnumTraits<E>::variants;
};

template <JsonEnum E>
constexpr std::string_view variant_name(E value) {
  for (const auto& variant : EnumTraits<E>::variants)
    if (variant.value == value) return variant.name;
  return {};
}

template <JsonEnum E>
constexpr std::optional<E> variant_from_name(std::string_view name) {
  for (const auto& variant : EnumTraits<E>::variants)
    if (variant.name == name) return variant.value;
  return std::nullopt;
}

namespace detail {

template <typename T>
inline constexpr bool kIsOptional = false;
template <typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <typename Tuple, typename Visit>
void for_each_field(const Tuple& fields, Visit&& visit) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (visit(std::integral_constant<std::size_t, I>{}, std::get<I>(fields)), ...);
  }
  (std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

// "expected `A`", "expected `A` or `B`", "expected one of `A`, `B`, `C`".
std::string describe_expected_names(const std::string_view* names, std::size_t count);

}  // namespace detail

template <JsonRecord T>
struct Decoder<T> {
  static std::string expected() { return "struct " + std::string(RecordTraits<T>::name); }

  static Result<T> decode(Reader& reader) {
    switch (reader.peek().kind) {
      case Token::Kind::BeginObject:
        return decode_object(reader);
      case Token::Kind::BeginArray:
        return decode_array(reader);
      default:
        return reader.invalid_type(reader.next(), expected());
    }
  }

 private:
  using Fields = decltype(RecordTraits<T>::fields());
  static constexpr std::size_t kFieldCount = std::tuple_size_v<Fields>;

  template <typename FieldType>
  static Status decode_member(Reader& reader, T& record, const FieldType& field) {
    auto value = Decoder<typename FieldType::member_type>::decode(reader);
    if (!value.ok()) return value.error();
    record.*field.member = std::move(value).value();
    return {};
  }

  static Result<T> decode_object(Reader& reader) {
    const Fields fields = RecordTraits<T>::fields();
    std::array<bool, kFieldCount> seen{};
    T record{};
    reader.next();
    while (reader.peek().kind != Token::Kind::EndObject) {
      const Token& key = reader.next();
      bool known = false;
      Status status;
      detail::for_each_field(fields, [&](auto index, const auto& field) {
        if (known || !field.matches(key.text)) return;
        known = true;
        if (seen[index]) {
          status = reader.fail("duplicate field `" + std::string(field.key) + "`", key);
          return;
        }
        seen[index] = true;
        status = decode_member(reader, record, field);
      });
      if (!known) reader.skip_value();
      if (!status.ok()) return status.error();
    }
    const Token& close = reader.next();
    Status status;
    detail::for_each_field(fields, [&](auto index, const auto& field) {
      if (!status.ok() || seen[index]) return;
      if (field.fallback) {
        record.*field.member = *field.fallback;
        return;
      }
      using Member = typename std::decay_t<decltype(field)>::member_type;
      if constexpr (!detail::kIsOptional<Member>)
        status = reader.fail("missing field `" + std::string(field.key) + "`", close);
    });
    if (!status.ok()) return status.error();
    return record;
  }

  static Result<T> decode_array(Reader& reader) {
    const Fields fields = RecordTraits<T>::fields();
    T record{};
    reader.next();
    Status status;
    detail::for_each_field(fields, [&](auto index, const auto& field) {
      if (!status.ok()) return;
      const Token& token = reader.peek();
      if (token.kind != Token::Kind::EndArray) {
        status = decode_member(reader, record, field);
      } else if (field.fallback) {
        record.*field.member = *field.fallback;
      } else {
        status =
            reader.fail("invalid length " + std::to_string(index) + ", expected " + expected() + " with " +
                            std::to_string(kFieldCount) + (kFieldCount == 1 ? " element" : " elements"),
                        token);
      }
    });
    if (!status.ok()) return status.error();
    std::size_t length = kFieldCount;
    bool too_long = false;
    while (reader.peek().kind != Token::Kind::EndArray) {
      reader.skip_value();
      ++length;
      too_long = true;
    }
    const Token& close = reader.next();
    if (too_long)
      return reader.fail("invalid length " + std::to_string(length) + ", expected fewer elements in array",
                         close);
    return record;
  }
};

template <JsonRecord T>
struct Encoder<T> {
  static Json encode(const T& record) {
    Json object = Json::object();
    detail::for_each_field(RecordTraits<T>::fields(), [&](auto, const auto& field) {
      using Member = typename std::decay_t<decltype(field)>::member_type;
      object[std::string(field.key)] = Encoder<Member>::encode(record.*field.member);
    });
    return object;
  }
};

template <JsonEnum E>
struct Decoder<E> {
  static std::string expected() { return "enum " + std::string(EnumTraits<E>::name); }

  static Result<E> decode(Reader& reader) {
    const Token& token = reader.next();
    if (token.kind == Token::Kind::String) return from_name(reader, token);
    if (token.kind != Token::Kind::BeginObject) return reader.invalid_type(token, expected());
    const Token& key = reader.next();
    if (key.kind != Token::Kind::Key) return reader.invalid_value(token, expected());
    TAVRELO_ASSIGN_OR_RETURN(E value, from_name(reader, key));
    const Token& unit = reader.next();
    if (unit.kind != Token::Kind::Null) return reader.invalid_type(unit, "unit variant");
    if (reader.peek().kind != Token::Kind::EndObject) return reader.invalid_value(token, expected());
    reader.next();
    return value;
  }

 private:
  static Result<E> from_name(const Reader& reader, const Token& token) {
    if (auto value = variant_from_name<E>(token.text)) return *value;
    constexpr auto& variants = EnumTraits<E>::variants;
    std::array<std::string_view, std::size(variants)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = variants[i].name;
    return reader.fail("unknown variant `" + token.text + "`, " +
                           detail::describe_expected_names(names.data(), names.size()),
                       token);
  }
};

template <JsonEnum E>
struct Encoder<E> {
  static Json encode(E value) { return Json(std::string(variant_name(value))); }
};

}  // namespace tavrelo::json
