// type_of, conversions, parsing, output and ranges.
#include <charconv>
#include <cmath>

#include "variable/script/native.h"
#include "variable/script/unicode_text.h"
#include "variable/script/utf8.h"
#include "variable/script/value_text.h"

namespace tavrelo::variable::script {

namespace {

using A = Accepts;
using Args = std::span<Value>;

Result<Value> parse_integer(NativeContext& context, const std::string& original, std::int64_t radix) {
  if (radix < 2 || radix > 36) return context.fail("Radix must be between 2 and 36, not " + std::to_string(radix));
  std::string_view text = trim(original);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Parsed as unsigned so that the most negative number is accepted.
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, static_cast<int>(radix));
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || magnitude > limit) {
    return context.fail("Cannot parse '" + original + "' as an integer");
  }
  return Value(negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude));
}

Result<Value> parse_float(NativeContext& context, const std::string& original) {
  std::string_view text = trim(original);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double number = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return context.fail("Cannot parse '" + original + "' as a number");
  }
  return Value(number);
}

Result<Value> make_range(NativeContext& context, std::int64_t start, std::int64_t end, std::int64_t step) {
  if (step == 0) return context.fail("The step of a range cannot be zero");
  return Value(Range{start, end, false, step});
}

bool is_identifier(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

}  // namespace

void register_core_functions(NativeRegistry& r) {
  r.add("print", {A::Any}, [](NativeContext& c, Args a) -> Result<Value> {
    c.write_output(to_display(a[0]));
    return Value();
  });
  r.add("debug", {A::Any}, [](NativeContext& c, Args a) -> Result<Value> {
    c.write_output(to_debug(a[0]));
    return Value();
  });
  r.add("type_of", {A::Any}, [](NativeContext&, Args a) -> Result<Value> { return Value(type_name(a[0])); });
  r.add("to_string", {A::Any}, [](NativeContext&, Args a) -> Result<Value> { return Value(to_display(a[0])); });
  r.add("to_debug", {A::Any}, [](NativeContext&, Args a) -> Result<Value> { return Value(to_debug(a[0])); });

  r.add("parse_int", {A::String}, [](NativeContext& c, Args a) { return parse_integer(c, a[0].as_string(), 10); });
  r.add("parse_int", {A::String, A::Int},
        [](NativeContext& c, Args a) { return parse_integer(c, a[0].as_string(), a[1].as_int()); });
  r.add("parse_float", {A::String}, [](NativeContext& c, Args a) { return parse_float(c, a[0].as_string()); });

  r.add("to_int", {A::Int}, [](NativeContext&, Args a) -> Result<Value> { return a[0]; });
  r.add("to_int", {A::Float}, [](NativeContext& c, Args a) -> Result<Value> {
    const double number = std::trunc(a[0].as_float());
    // 2^63 is the first float that no longer fits.
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0)) {
      return c.fail("Number out of the integer range: " + format_float(a[0].as_float()));
    }
    return Value(static_cast<std::int64_t>(number));
  });
  r.add("to_int", {A::Char}, [](NativeContext&, Args a) -> Result<Value> {
    return Value(static_cast<std::int64_t>(a[0].as_char()));
  });
  r.add("to_int", {A::Bool}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_bool() ? 1 : 0); });
  r.add("to_float", {A::Number}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_number()); });
  r.add("to_char", {A::Int}, [](NativeContext& c, Args a) -> Result<Value> {
    const std::int64_t code = a[0].as_int();
    if (code < 0 || code > 0x10FFFF || !utf8::is_scalar(static_cast<char32_t>(code))) {
      return c.fail("Not a valid character code: " + std::to_string(code));
    }
    return Value(static_cast<char32_t>(code));
  });

  r.add("range", {A::Int, A::Int},
        [](NativeContext& c, Args a) { return make_range(c, a[0].as_int(), a[1].as_int(), 1); });
  r.add("range", {A::Int, A::Int, A::Int},
        [](NativeContext& c, Args a) { return make_range(c, a[0].as_int(), a[1].as_int(), a[2].as_int()); });
  r.add("start", {A::Range}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_range().start); });
  r.add("end", {A::Range}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_range().end); });
  r.add("is_inclusive", {A::Range},
        [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_range().inclusive); });

  r.add("Fn", {A::String}, [](NativeContext& c, Args a) -> Result<Value> {
    if (!is_identifier(a[0].as_string())) return c.fail("Not a valid function name: '" + a[0].as_string() + "'");
    return Value(FnPtr{a[0].as_string()});
  });
  r.add("name", {A::FnPtr}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_fn_ptr().name); });
}

}  // namespace tavrelo::variable::script
