// String methods. As in the language, trim, pad, replace, remove, crop, truncate, clear,
// make_upper and make_lower change the string they are called on and return ().
#include <algorithm>

#include "variable/script/indexing.h"
#include "variable/script/limit_errors.h"
#include "variable/script/native.h"
#include "variable/script/unicode_text.h"
#include "variable/script/utf8.h"
#include "variable/script/value_text.h"

namespace tavrelo::variable::script {

namespace {

using A = Accepts;
using Args = std::span<Value>;

Error too_long(NativeContext& context) { return context.fail_limit(string_too_long(context.limits().max_string_size)); }

// A string or a character argument as text.
std::string text_of(const Value& value) {
  return value.is(ValueType::Char) ? utf8::encode(value.as_char()) : value.as_string();
}

Result<Value> checked_string(NativeContext& context, std::string text) {
  if (text.size() > context.limits().max_string_size) return too_long(context);
  return Value(std::move(text));
}

// Characters from `start` (negative counts from the end) for `count` characters.
std::string sub_string(const std::string& text, std::int64_t start, std::int64_t count) {
  const std::size_t length = utf8::length(text);
  const std::size_t first = clamp_start(start, length);
  return std::string(utf8::slice(text, first, clamp_count(count, first, length)));
}

std::int64_t index_of(const std::string& text, const std::string& needle, std::int64_t start) {
  const std::size_t from = utf8::byte_offset(text, clamp_start(start, utf8::length(text)));
  const std::size_t found = text.find(needle, from);
  if (found == std::string::npos) return -1;
  return static_cast<std::int64_t>(utf8::length(std::string_view(text).substr(0, found)));
}

Result<std::string> replace_all(NativeContext& context, const std::string& text, const std::string& find,
                                const std::string& replacement) {
  if (find.empty()) return text;
  std::size_t occurrences = 0;
  for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + find.size())) ++occurrences;
  // Checked before building, so that a replacement cannot allocate far past the limit.
  const std::size_t result_size = text.size() - occurrences * find.size() + occurrences * replacement.size();
  if (result_size > context.limits().max_string_size) return too_long(context);
  std::string out;
  out.reserve(result_size);
  std::size_t from = 0;
  for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
    out.append(text, from, at - from);
    out += replacement;
    from = at + find.size();
  }
  out.append(text, from);
  return out;
}

Result<Value> pad(NativeContext& context, Value& target, std::int64_t length, const std::string& filler) {
  std::string& text = target.mutable_string();
  const std::size_t current = utf8::length(text);
  if (length <= 0 || static_cast<std::uint64_t>(length) <= current || filler.empty()) return Value();
  const std::uint64_t missing = static_cast<std::uint64_t>(length) - current;
  // Every character takes at least one byte: refuse early what cannot fit.
  if (missing > context.limits().max_string_size) return too_long(context);
  std::size_t added = 0;
  while (added < missing) {
    std::size_t offset = 0;
    while (offset < filler.size() && added < missing) {
      utf8::append(text, *utf8::decode(filler, offset));
      ++added;
    }
  }
  if (text.size() > context.limits().max_string_size) return too_long(context);
  return Value();
}

Array split_on(const std::string& text, const std::string& separator, std::size_t max_pieces) {
  Array pieces;
  std::size_t from = 0;
  while (pieces.size() + 1 < max_pieces) {
    const std::size_t at = separator.empty() ? std::string::npos : text.find(separator, from);
    if (at == std::string::npos) break;
    pieces.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  pieces.emplace_back(text.substr(from));
  return pieces;
}

Array split_whitespace(const std::string& text) {
  Array pieces;
  std::string current;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const char32_t c = *utf8::decode(text, offset);
    if (is_whitespace(c)) {
      if (!current.empty()) pieces.emplace_back(std::exchange(current, {}));
    } else {
      utf8::append(current, c);
    }
  }
  if (!current.empty()) pieces.emplace_back(std::move(current));
  return pieces;
}

Array characters(const std::string& text) {
  Array chars;
  std::size_t offset = 0;
  while (offset < text.size()) chars.emplace_back(*utf8::decode(text, offset));
  return chars;
}

}  // namespace

void register_string_functions(NativeRegistry& r) {
  r.add("len", {A::String}, [](NativeContext&, Args a) -> Result<Value> {
    return Value(utf8::length(a[0].as_string()));
  });
  r.add("bytes", {A::String}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_string().size()); });
  r.add("is_empty", {A::String}, [](NativeContext&, Args a) -> Result<Value> { return Value(a[0].as_string().empty()); });
  r.add("get", {A::String, A::Int}, [](NativeContext&, Args a) -> Result<Value> {
    const std::string& text = a[0].as_string();
    const auto index = resolve_index(a[1].as_int(), utf8::length(text));
    if (!index) return Value();
    std::size_t offset = utf8::byte_offset(text, *index);
    return Value(*utf8::decode(text, offset));
  });

  r.add("to_upper", {A::String}, [](NativeContext& c, Args a) { return checked_string(c, to_upper(a[0].as_string())); });
  r.add("to_lower", {A::String}, [](NativeContext&, Args a) -> Result<Value> { return Value(to_lower(a[0].as_string())); });
  r.add("to_upper", {A::Char}, [](NativeContext&, Args a) -> Result<Value> { return Value(to_upper(a[0].as_char())); });
  r.add("to_lower", {A::Char}, [](NativeContext&, Args a) -> Result<Value> { return Value(to_lower(a[0].as_char())); });
  r.add_mutating("make_upper", {A::String}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_ASSIGN_OR_RETURN(a[0], checked_string(c, to_upper(a[0].as_string())));
    return Value();
  });
  r.add_mutating("make_lower", {A::String}, [](NativeContext&, Args a) -> Result<Value> {
    a[0] = Value(to_lower(a[0].as_string()));
    return Value();
  });
  r.add_mutating("trim", {A::String}, [](NativeContext&, Args a) -> Result<Value> {
    a[0] = Value(trim(a[0].as_string()));
    return Value();
  });
  r.add_mutating("clear", {A::String}, [](NativeContext&, Args a) -> Result<Value> {
    a[0] = Value("");
    return Value();
  });
  r.add_mutating("truncate", {A::String, A::Int}, [](NativeContext&, Args a) -> Result<Value> {
    a[0] = Value(sub_string(a[0].as_string(), 0, a[1].as_int()));
    return Value();
  });
  r.add_mutating("crop", {A::String, A::Int}, [](NativeContext&, Args a) -> Result<Value> {
    a[0] = Value(sub_string(a[0].as_string(), a[1].as_int(), INT64_MAX));
    return Value();
  });
  r.add_mutating("crop", {A::String, A::Int, A::Int}, [](NativeContext&, Args a) -> Result<Value> {
    a[0] = Value(sub_string(a[0].as_string(), a[1].as_int(), a[2].as_int()));
    return Value();
  });
  r.add_mutating("pad", {A::String, A::Int, A::Text},
                 [](NativeContext& c, Args a) { return pad(c, a[0], a[1].as_int(), text_of(a[2])); });
  r.add_mutating("append", {A::String, A::Any}, [](NativeContext& c, Args a) -> Result<Value> {
    const std::string addition = to_display(a[1]);
    if (a[0].as_string().size() + addition.size() > c.limits().max_string_size) {
      return too_long(c);
    }
    a[0].mutable_string() += addition;
    return Value();
  });
  r.add_mutating("replace", {A::String, A::Text, A::Text}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_string().size()));
    TAVRELO_ASSIGN_OR_RETURN(std::string replaced, replace_all(c, a[0].as_string(), text_of(a[1]), text_of(a[2])));
    a[0] = Value(std::move(replaced));
    return Value();
  });
  r.add_mutating("remove", {A::String, A::Text}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_string().size()));
    TAVRELO_ASSIGN_OR_RETURN(std::string removed, replace_all(c, a[0].as_string(), text_of(a[1]), ""));
    a[0] = Value(std::move(removed));
    return Value();
  });

  r.add("contains", {A::String, A::Text}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_string().size()));
    return Value(a[0].as_string().find(text_of(a[1])) != std::string::npos);
  });
  r.add("starts_with", {A::String, A::Text}, [](NativeContext&, Args a) -> Result<Value> {
    return Value(a[0].as_string().starts_with(text_of(a[1])));
  });
  r.add("ends_with", {A::String, A::Text}, [](NativeContext&, Args a) -> Result<Value> {
    return Value(a[0].as_string().ends_with(text_of(a[1])));
  });
  r.add("index_of", {A::String, A::Text}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_string().size()));
    return Value(index_of(a[0].as_string(), text_of(a[1]), 0));
  });
  r.add("index_of", {A::String, A::Text, A::Int}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_string().size()));
    return Value(index_of(a[0].as_string(), text_of(a[1]), a[2].as_int()));
  });
  r.add("sub_string", {A::String, A::Int}, [](NativeContext&, Args a) -> Result<Value> {
    return Value(sub_string(a[0].as_string(), a[1].as_int(), INT64_MAX));
  });
  r.add("sub_string", {A::String, A::Int, A::Int}, [](NativeContext&, Args a) -> Result<Value> {
    return Value(sub_string(a[0].as_string(), a[1].as_int(), a[2].as_int()));
  });
  r.add("sub_string", {A::String, A::Range}, [](NativeContext& c, Args a) -> Result<Value> {
    const Range& range = a[1].as_range();
    if (range.step != 1) return c.fail("A range with a step cannot select part of a string");
    const std::int64_t end = range.inclusive && range.end < INT64_MAX ? range.end + 1 : range.end;
    std::int64_t count = 0;
    if (__builtin_sub_overflow(end, range.start, &count)) count = INT64_MAX;
    return Value(sub_string(a[0].as_string(), range.start, count));
  });

  r.add("split", {A::String}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_string().size()));
    return Value(split_whitespace(a[0].as_string()));
  });
  r.add("split", {A::String, A::Text}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_string().size()));
    return Value(split_on(a[0].as_string(), text_of(a[1]), SIZE_MAX));
  });
  r.add("split", {A::String, A::Text, A::Int}, [](NativeContext& c, Args a) -> Result<Value> {
    TAVRELO_TRY(c.charge(a[0].as_string().size()));
    const std::int64_t segments = a[2].as_int();
    return Value(split_on(a[0].as_string(), text_of(a[1]), segments < 1 ? 1 : static_cast<std::size_t>(segments)));
  });
  r.add("split", {A::String, A::Int}, [](NativeContext&, Args a) -> Result<Value> {
    const std::string& text = a[0].as_string();
    const std::size_t at = utf8::byte_offset(text, clamp_start(a[1].as_int(), utf8::length(text)));
    return Value(Array{Value(text.substr(0, at)), Value(text.substr(at))});
  });
  for (const std::string_view name : {"chars", "to_chars"}) {
    r.add(name, {A::String}, [](NativeContext& c, Args a) -> Result<Value> {
      TAVRELO_TRY(c.charge(a[0].as_string().size()));
      return Value(characters(a[0].as_string()));
    });
  }
}

}  // namespace tavrelo::variable::script
