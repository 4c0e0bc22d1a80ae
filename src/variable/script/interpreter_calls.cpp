// Calls: script functions, built-ins, methods and function pointers.
#include "variable/script/interpreter.h"
#include "variable/script/limit_errors.h"

namespace tavrelo::variable::script {

const FunctionDef* Interpreter::find_function(std::string_view name, std::size_t arity) const {
  const auto [first, last] = functions_.equal_range(name);
  for (auto it = first; it != last; ++it) {
    if (it->second->params.size() == arity) return it->second;
  }
  return nullptr;
}

// Script functions come first, so that a script can replace a built-in of the same name.
Result<Value> Interpreter::invoke(std::string_view name, std::vector<Value> args, Position position) {
  if (name == "call" && !args.empty() && args[0].is(ValueType::FnPtr)) {
    const FnPtr function = args[0].as_fn_ptr();
    args.erase(args.begin());
    return call_pointer(function, std::move(args), position);
  }
  if (const FunctionDef* function = find_function(name, args.size())) return call_script(*function, args, nullptr, position);
  if (const NativeOverload* native = natives_.find(name, args)) return call_native(*native, args, position);
  if (const Variable* variable = scope_.find(name); variable && variable->value.is(ValueType::FnPtr)) {
    return call_pointer(variable->value.as_fn_ptr(), std::move(args), position);
  }
  return fail_at("Function not found: " + describe_call(name, args), position);
}

Result<Value> Interpreter::eval_node(const node::Call& call, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(std::vector<Value> args, evaluate_all(call.args, 0));
  return invoke(call.name, std::move(args), position);
}

// args[0] is the receiver. A script function sees it as `this`; a built-in as its first argument.
Result<Value> Interpreter::invoke_method(std::string_view name, std::vector<Value>& args, const Variable* receiver_root,
                                         Position position) {
  if (name == "call" && args[0].is(ValueType::FnPtr)) {
    return call_pointer(args[0].as_fn_ptr(), std::vector<Value>(args.begin() + 1, args.end()), position);
  }
  if (const FunctionDef* function = find_function(name, args.size() - 1)) {
    return call_script(*function, std::span(args).subspan(1), &args[0], position);
  }
  const NativeOverload* native = natives_.find(name, args);
  if (native == nullptr) return fail_at("Function not found: " + describe_call(name, args), position);
  if (native->mutates_receiver && receiver_root != nullptr && receiver_root->is_constant) {
    return fail_at("Cannot change constant '" + std::string(receiver_root->name) + "' with " + std::string(name),
                   position);
  }
  return call_native(*native, args, position);
}

// A method on a variable (or a part of one) works on the variable itself, so that `list.push(1)`
// changes `list`; on any other value it works on a temporary.
Result<Value> Interpreter::eval_node(const node::MethodCall& call, Position position) {
  if (!is_place(*call.receiver)) {
    TAVRELO_ASSIGN_OR_RETURN(Value receiver, evaluate(*call.receiver));
    TAVRELO_ASSIGN_OR_RETURN(std::vector<Value> args, evaluate_all(call.args, 1));
    args[0] = std::move(receiver);
    return invoke_method(call.name, args, nullptr, position);
  }
  TAVRELO_ASSIGN_OR_RETURN(std::vector<Value> args, evaluate_all(call.args, 1));
  TAVRELO_ASSIGN_OR_RETURN(const Place place, locate_place(*call.receiver, false));
  // Constants are only read: a changing built-in is refused, a script method gets a copy.
  if (place.slot == nullptr || place.char_index || place.root->is_constant) {
    TAVRELO_ASSIGN_OR_RETURN(args[0], evaluate(*call.receiver));
    return invoke_method(call.name, args, place.root, position);
  }
  // Moved out and back, so that a changing method does not copy a shared array or string.
  args[0] = std::move(*place.slot);
  const bool may_change = may_change_receiver(call.name, args);
  Result<Value> result = invoke_method(call.name, args, place.root, position);
  *place.slot = std::move(args[0]);
  if (result && may_change) TAVRELO_TRY(check_size(place.root->value, position));
  return result;
}

// Measuring a large variable after every method call would cost more than the call itself, so
// only methods that can change their receiver are followed by a size check.
bool Interpreter::may_change_receiver(std::string_view name, std::span<const Value> args) const {
  if (find_function(name, args.size() - 1) != nullptr) return true;
  const NativeOverload* native = natives_.find(name, args);
  return native != nullptr && native->mutates_receiver;
}

Result<Value> Interpreter::call_pointer(const FnPtr& function, std::vector<Value> args, Position position) {
  if (const FunctionDef* script = find_function(function.name, args.size())) {
    return call_script(*script, args, nullptr, position);
  }
  if (const NativeOverload* native = natives_.find(function.name, args)) return call_native(*native, args, position);
  return fail_at("Function not found: " + describe_call(function.name, args), position);
}

Result<Value> Interpreter::call(const FnPtr& function, std::vector<Value> args) {
  TAVRELO_TRY(tick(call_position_));
  return call_pointer(function, std::move(args), call_position_);
}

// A function sees only its parameters (and `this`), never the caller's variables.
Result<Value> Interpreter::call_script(const FunctionDef& function, std::span<Value> args, Value* self,
                                       Position position) {
  if (call_depth_ >= limits_.max_call_depth) return fail_limit_at(too_many_nested_calls(limits_.max_call_depth), position);
  ++call_depth_;
  scope_.enter_frame();
  auto finish = [&](Result<Value> result) {
    scope_.leave_frame();
    --call_depth_;
    return result;
  };
  Variable* this_variable = nullptr;
  if (self != nullptr) {
    auto declared = scope_.declare(kThisVariable, std::move(*self), false);
    if (!declared) return finish(fail_limit_at(declared.error_text(), position));
    this_variable = *declared;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    auto declared = scope_.declare(function.params[i], std::move(args[i]), false);
    if (!declared) return finish(fail_limit_at(declared.error_text(), position));
  }
  Result<Value> result = settle_function_body(execute_block(function.body));
  if (this_variable != nullptr) *self = std::move(this_variable->value);
  return finish(std::move(result));
}

Result<Value> Interpreter::call_native(const NativeOverload& native, std::span<Value> args, Position position) {
  const Position caller = std::exchange(call_position_, position);
  Result<Value> result = native.function(*this, args);
  call_position_ = caller;
  if (result) TAVRELO_TRY(check_size(*result, position));
  return result;
}

}  // namespace tavrelo::variable::script
