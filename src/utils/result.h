#pragma once

// Room src/utils: shared basics. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tavrelo {

// An error as the pages and callers see it: one text.
struct Error {
  std::string message;

  Error() = default;
  explicit Error(std::string text) : message(std::move(text)) {}
  bool operator==(const Error&) const = default;
};

// The value of an operation or the text of its failure. Errors never cross module
// boundaries as exceptions.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(implicit)
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT(implicit)

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { assert(ok()); return std::get<0>(state_); }
  const T& value() const& { assert(ok()); return std::get<0>(state_); }
  T&& value() && { assert(ok()); return std::get<0>(std::move(state_)); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const { assert(!ok()); return std::get<1>(state_); }
  const std::string& error_text() const { return error().message; }

  T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, Error> state_;
};

// Success without a value.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT(implicit)

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { assert(failed_); return error_; }
  const std::string& error_text() const { return error().message; }

 private:
  Error error_;
  bool failed_ = false;
};

using Status = Result<void>;

inline Error make_error(std::string text) { return Error(std::move(text)); }

}  // namespace tavrelo

// Propagates the failure of an expression that yields a Result.
#define TAVRELO_TRY(expr)                              \
  do {                                                 \
    auto&& tavrelo_try_result_ = (expr);               \
    if (!tavrelo_try_result_.ok())                     \
      return tavrelo_try_result_.error();              \
  } while (false)

#define TAVRELO_CONCAT_INNER(a, b) a##b
#define TAVRELO_CONCAT(a, b) TAVRELO_CONCAT_INNER(a, b)

// Binds the value of a Result to `decl`, or returns its failure.
#define TAVRELO_ASSIGN_OR_RETURN(decl, expr) \
  TAVRELO_ASSIGN_OR_RETURN_IMPL(TAVRELO_CONCAT(tavrelo_result_, __LINE__), decl, expr)
#define TAVRELO_ASSIGN_OR_RETURN_IMPL(tmp, decl, expr) \
  auto tmp = (expr);                                   \
  if (!tmp.ok()) return tmp.error();                   \
  decl = std::move(tmp).value()
