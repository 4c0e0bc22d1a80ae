// Numbers: abs, sign, min, max, rounding and the usual float functions.
#include <cmath>
#include <numbers>

#include "variable/script/native.h"

namespace tavrelo::variable::script {

namespace {

using A = Accepts;
using Args = std::span<Value>;

template <double (*Function)(double)>
Result<Value> float_function(NativeContext&, Args a) {
  return Value(Function(a[0].as_number()));
}

double log10_of(double x) { return std::log10(x); }
double ln_of(double x) { return std::log(x); }
double sqrt_of(double x) { return std::sqrt(x); }
double exp_of(double x) { return std::exp(x); }
double floor_of(double x) { return std::floor(x); }
double ceiling_of(double x) { return std::ceil(x); }
double round_of(double x) { return std::round(x); }
double int_part_of(double x) { return std::trunc(x); }
double fraction_of(double x) { return x - std::trunc(x); }
double sin_of(double x) { return std::sin(x); }
double cos_of(double x) { return std::cos(x); }
double tan_of(double x) { return std::tan(x); }

// min and max keep integers when both are integers, as arithmetic does.
template <bool TakeLarger>
Result<Value> pick(NativeContext&, Args a) {
  if (a[0].is(ValueType::Int) && a[1].is(ValueType::Int)) {
    return Value(TakeLarger ? std::max(a[0].as_int(), a[1].as_int()) : std::min(a[0].as_int(), a[1].as_int()));
  }
  const double x = a[0].as_number();
  const double y = a[1].as_number();
  return Value(TakeLarger ? std::max(x, y) : std::min(x, y));
}

}  // namespace

void register_math_functions(NativeRegistry& r) {
  r.add("abs", {A::Int}, [](NativeContext& c, Args a) -> Result<Value> {
    if (a[0].as_int() == INT64_MIN) return c.fail("Arithmetic overflow: abs(" + std::to_string(INT64_MIN) + ")");
    return Value(a[0].as_int() < 0 ? -a[0].as_int() : a[0].as_int());
  });
  r.add("abs", {A::Float}, [](NativeContext&, Args a) -> Result<Value> { return Value(std::fabs(a[0].as_float())); });
  r.add("sign", {A::Number}, [](NativeContext&, Args a) -> Result<Value> {
    const double x = a[0].as_number();
    return Value(x > 0 ? 1 : x < 0 ? -1 : 0);
  });
  r.add("min", {A::Number, A::Number}, pick<false>);
  r.add("max", {A::Number, A::Number}, pick<true>);
  r.add("is_odd", {A::Int}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_int() % 2 != 0); });
  r.add("is_even", {A::Int}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_int() % 2 == 0); });
  r.add("is_zero", {A::Number}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_number() == 0); });
  r.add("is_nan", {A::Float}, [](NativeContext&, Args a) -> Result<Value> { return Value(std::isnan(a[0].as_float())); });

  r.add("floor", {A::Float}, float_function<floor_of>);
  r.add("ceiling", {A::Float}, float_function<ceiling_of>);
  r.add("round", {A::Float}, float_function<round_of>);
  r.add("int", {A::Float}, float_function<int_part_of>);
  r.add("fraction", {A::Float}, float_function<fraction_of>);
  r.add("sqrt", {A::Number}, float_function<sqrt_of>);
  r.add("exp", {A::Number}, float_function<exp_of>);
  r.add("ln", {A::Number}, float_function<ln_of>);
  r.add("log", {A::Number}, float_function<log10_of>);
  r.add("log", {A::Number, A::Number}, [](NativeContext&, Args a) -> Result<Value> {
    return Value(std::log(a[0].as_number()) / std::log(a[1].as_number()));
  });
  r.add("sin", {A::Number}, float_function<sin_of>);
  r.add("cos", {A::Number}, float_function<cos_of>);
  r.add("tan", {A::Number}, float_function<tan_of>);
  r.add("PI", {}, [](NativeContext&, Args) -> Result<Value> { return Value(std::numbers::pi); });
  r.add("E", {}, [](NativeContext&, Args) -> Result<Value> { return Value(std::numbers::e); });
}

}  // namespace tavrelo::variable::script
