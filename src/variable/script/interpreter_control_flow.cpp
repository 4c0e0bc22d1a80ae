// Control flow: conditions, if, the loops, switch and try/catch.
#include "variable/script/interpreter.h"
#include "variable/script/operators.h"
#include "variable/script/utf8.h"

namespace tavrelo::variable::script {

Result<bool> Interpreter::evaluate_condition(const Expr& expr) {
  TAVRELO_ASSIGN_OR_RETURN(const Value value, evaluate(expr));
  if (!value.is(ValueType::Bool)) {
    return fail_at("A condition must be a bool, not " + std::string(type_name(value)), expr.position);
  }
  return value.as_bool();
}

Result<Value> Interpreter::eval_node(const node::BlockExpr& block, Position) { return execute_block(block.block); }

Result<Value> Interpreter::eval_node(const node::If& branch, Position) {
  TAVRELO_ASSIGN_OR_RETURN(const bool condition, evaluate_condition(*branch.condition));
  if (condition) return execute_block(branch.then_block);
  return evaluate_optional(branch.else_branch);
}

Result<Value> Interpreter::eval_node(const node::While& loop, Position position) {
  while (true) {
    TAVRELO_TRY(tick(position));
    TAVRELO_ASSIGN_OR_RETURN(const bool condition, evaluate_condition(*loop.condition));
    if (!condition) return Value();
    TAVRELO_ASSIGN_OR_RETURN(LoopControl control, settle_loop_body(execute_block(loop.body)));
    if (control.stop) return std::move(control.value);
  }
}

Result<Value> Interpreter::eval_node(const node::Loop& loop, Position position) {
  while (true) {
    TAVRELO_TRY(tick(position));
    TAVRELO_ASSIGN_OR_RETURN(LoopControl control, settle_loop_body(execute_block(loop.body)));
    if (control.stop) return std::move(control.value);
  }
}

Result<Value> Interpreter::eval_node(const node::DoLoop& loop, Position position) {
  while (true) {
    TAVRELO_TRY(tick(position));
    TAVRELO_ASSIGN_OR_RETURN(LoopControl control, settle_loop_body(execute_block(loop.body)));
    if (control.stop) return std::move(control.value);
    TAVRELO_ASSIGN_OR_RETURN(const bool condition, evaluate_condition(*loop.condition));
    if (condition == loop.until) return Value();
  }
}

namespace {

// The values a `for` loop visits, one at a time, without building a list of them first.
class ForSource {
 public:
  explicit ForSource(Value source) : source_(std::move(source)) {
    if (source_.is(ValueType::Range)) next_number_ = source_.as_range().start;
  }

  static bool can_iterate(const Value& value) {
    return value.is(ValueType::Range) || value.is(ValueType::Array) || value.is(ValueType::String);
  }

  std::optional<Value> next() {
    switch (source_.type()) {
      case ValueType::Range: return next_in_range();
      case ValueType::Array:
        if (index_ >= source_.as_array().size()) return std::nullopt;
        return source_.as_array()[index_++];
      case ValueType::String:
        if (index_ >= source_.as_string().size()) return std::nullopt;
        return Value(*utf8::decode(source_.as_string(), index_));
      default: return std::nullopt;
    }
  }

 private:
  std::optional<Value> next_in_range() {
    const Range& range = source_.as_range();
    if (finished_) return std::nullopt;
    const std::int64_t current = next_number_;
    const bool inside = range.step > 0 ? (range.inclusive ? current <= range.end : current < range.end)
                                       : (range.inclusive ? current >= range.end : current > range.end);
    if (!inside) return std::nullopt;
    finished_ = __builtin_add_overflow(current, range.step, &next_number_);
    return Value(current);
  }

  Value source_;
  std::size_t index_ = 0;
  std::int64_t next_number_ = 0;
  bool finished_ = false;
};

}  // namespace

Result<Value> Interpreter::eval_node(const node::For& loop, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(Value iterable, evaluate(*loop.iterable));
  if (!ForSource::can_iterate(iterable)) {
    return fail_at("Cannot iterate over a value of type " + std::string(type_name(iterable)), loop.iterable->position);
  }
  ForSource source(std::move(iterable));
  const std::size_t mark = scope_.mark();
  auto finish = [&](Result<Value> result) {
    scope_.truncate(mark);
    return result;
  };
  auto item = scope_.declare(loop.variable, Value(), false);
  if (!item) return finish(fail_limit_at(item.error_text(), position));
  Variable* counter = nullptr;
  if (!loop.counter.empty()) {
    auto declared = scope_.declare(loop.counter, Value(), false);
    if (!declared) return finish(fail_limit_at(declared.error_text(), position));
    counter = *declared;
  }
  for (std::int64_t count = 0;; ++count) {
    if (auto status = tick(position); !status) return finish(status.error());
    std::optional<Value> next = source.next();
    if (!next) break;
    (*item)->value = std::move(*next);
    if (counter != nullptr) counter->value = Value(count);
    auto control = settle_loop_body(execute_block(loop.body));
    if (!control) return finish(control.error());
    if (control->stop) return finish(std::move(control->value));
  }
  return finish(Value());
}

Result<bool> Interpreter::switch_arm_matches(const node::SwitchArm& arm, const Value& subject) {
  bool matched = arm.patterns.empty();
  for (const ExprPtr& pattern : arm.patterns) {
    TAVRELO_ASSIGN_OR_RETURN(const Value candidate, evaluate(*pattern));
    if (candidate.is(ValueType::Range) && subject.is(ValueType::Int)) {
      TAVRELO_ASSIGN_OR_RETURN(const Value inside, locate(apply_binary(BinaryOp::In, subject, candidate), pattern->position));
      matched = inside.as_bool();
    } else {
      matched = values_equal(subject, candidate);
    }
    if (matched) break;
  }
  if (!matched || !arm.guard) return matched;
  return evaluate_condition(*arm.guard);
}

Result<Value> Interpreter::eval_node(const node::Switch& choice, Position) {
  TAVRELO_ASSIGN_OR_RETURN(const Value subject, evaluate(*choice.subject));
  for (const node::SwitchArm& arm : choice.arms) {
    TAVRELO_ASSIGN_OR_RETURN(const bool matched, switch_arm_matches(arm, subject));
    if (matched) return evaluate(*arm.body);
  }
  return Value();
}

// Errors raised by the script or by a failed operation are caught; exceeded limits and jumps
// are not.
Result<Value> Interpreter::eval_node(const node::TryCatch& attempt, Position position) {
  Result<Value> result = execute_block(attempt.body);
  if (result || jump_ || fatal_) {
    thrown_.reset();
    return result;
  }
  Value caught = thrown_ ? std::move(*thrown_) : Value(result.error_text());
  thrown_.reset();
  const std::size_t mark = scope_.mark();
  if (!attempt.error_variable.empty()) {
    auto declared = scope_.declare(attempt.error_variable, std::move(caught), false);
    if (!declared) return fail_limit_at(declared.error_text(), position);
  }
  Result<Value> handled = execute_block(attempt.handler);
  scope_.truncate(mark);
  return handled;
}

}  // namespace tavrelo::variable::script
