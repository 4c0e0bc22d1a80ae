#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "utils/json.h"

namespace tavrelo::json {

// How a type is written. Specialise with `static Json encode(const T& value);`.
template <typename T>
struct Encoder;

template <typename T>
Json write_value(const T& value) {
  return Encoder<T>::encode(value);
}

// A 32-bit float as the JSON number of its shortest decimal form, so 0.7f is written 0.7 and not
// as the double it widens to (0.699999988079071).
Json float32_number(float value);

enum class Layout { Compact, Pretty };

// The text of a value: compact, or indented by two spaces. Invalid UTF-8 in texts is replaced
// rather than failing the whole document.
std::string to_text(const Json& value, Layout layout = Layout::Compact);

template <typename T>
requires std::same_as<T, bool> || std::integral<T> || std::floating_point<T> ||
    std::same_as<T, std::string> || std::same_as<T, Json>
struct Encoder<T> {
  static Json encode(const T& value) { return Json(value); }
};

// Absent values are written as null.
template <typename T>
struct Encoder<std::optional<T>> {
  static Json encode(const std::optional<T>& value) {
    return value ? Encoder<T>::encode(*value) : Json(nullptr);
  }
};

template <typename T>
struct Encoder<std::vector<T>> {
  static Json encode(const std::vector<T>& values) {
    Json array = Json::array();
    for (const auto& value : values) array.push_back(Encoder<T>::encode(value));
    return array;
  }
};

// A pair as a two-element array.
template <typename A, typename B>
struct Encoder<std::pair<A, B>> {
  static Json encode(const std::pair<A, B>& pair) {
    return Json::array({Encoder<A>::encode(pair.first), Encoder<B>::encode(pair.second)});
  }
};

template <typename T>
struct Encoder<std::map<std::string, T>> {
  static Json encode(const std::map<std::string, T>& entries) {
    Json object = Json::object();
    for (const auto& [key, value] : entries) object[key] = Encoder<T>::encode(value);
    return object;
  }
};

}  // namespace tavrelo::json
