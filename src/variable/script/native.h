#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "utils/result.h"
#include "variable/script/limits.h"
#include "variable/script/script_host.h"
#include "variable/script/value.h"

// Built-in functions: the standard library and the program's registered functions.
namespace tavrelo::variable::script {

// What a built-in may ask of the running script.
class NativeContext {
 public:
  virtual ~NativeContext() = default;
  // An error positioned at the call being made.
  virtual Error fail(const std::string& message) const = 0;
  // An exceeded limit: positioned at the call, and not caught by try/catch.
  virtual Error fail_limit(const std::string& message) = 0;
  // Counts work proportional to `items` (characters, elements) against the operations limit,
  // so that a loop over a long text or array cannot run for long in one operation.
  virtual Status charge(std::size_t items) = 0;
  virtual Result<Value> call(const FnPtr& function, std::vector<Value> args) = 0;
  virtual void write_output(std::string_view line) = 0;
  virtual const ScriptHost& host() const = 0;
  virtual const ScriptLimits& limits() const = 0;
};

// Arguments arrive by value; for a method call args[0] is the receiver itself, so that changing
// it changes the variable the method was called on.
using NativeFn = Result<Value> (*)(NativeContext& context, std::span<Value> args);

// The argument types an overload accepts.
enum class Accepts { Any, Bool, Int, Float, Number, Char, String, Text, Array, Map, Range, FnPtr };

struct NativeOverload {
  std::vector<Accepts> params;
  NativeFn function;
  bool mutates_receiver = false;
};

class NativeRegistry {
 public:
  void add(std::string_view name, std::initializer_list<Accepts> params, NativeFn function);
  // For methods that change their receiver (push, trim, …), refused on constants.
  void add_mutating(std::string_view name, std::initializer_list<Accepts> params, NativeFn function);

  const NativeOverload* find(std::string_view name, std::span<const Value> args) const;
  bool has(std::string_view name) const { return overloads_.contains(name); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::vector<NativeOverload>, Hash, std::equal_to<>> overloads_;
};

// The built-ins every engine offers, registered once per process and then only read.
const NativeRegistry& standard_library();

// Libraries that make up standard_library().
void register_core_functions(NativeRegistry& registry);
void register_math_functions(NativeRegistry& registry);
void register_string_functions(NativeRegistry& registry);
void register_array_functions(NativeRegistry& registry);
void register_map_functions(NativeRegistry& registry);
void register_host_functions(NativeRegistry& registry);

// "name(i64, string)", as error messages show a call that matched nothing.
std::string describe_call(std::string_view name, std::span<const Value> args);

}  // namespace tavrelo::variable::script
