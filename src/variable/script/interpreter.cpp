// Running a program: limits, jumps and statements.
#include "variable/script/interpreter.h"

#include "variable/script/limit_errors.h"
#include "variable/script/value_text.h"

namespace tavrelo::variable::script {

namespace {

// Built-ins that walk long texts or arrays count one operation per this many items.
constexpr std::size_t kItemsPerOperation = 1024;

}  // namespace

Interpreter::Interpreter(const Program& program, const ScriptLimits& limits, const ScriptHost& host)
    : program_(program), limits_(limits), host_(host), natives_(standard_library()), scope_(limits.max_variables) {
  for (const FunctionDef& function : program_.functions) functions_.emplace(function.name, &function);
}

Result<Value> Interpreter::run() { return settle_function_body(execute_block(program_.body)); }

// ---- Errors and limits ------------------------------------------------------------------------

Error Interpreter::fail_at(const std::string& message, Position position) const { return error_at(message, position); }

Error Interpreter::fail_limit_at(const std::string& message, Position position) {
  fatal_ = true;
  return error_at(message, position);
}

Error Interpreter::fail(const std::string& message) const { return fail_at(message, call_position_); }
Error Interpreter::fail_limit(const std::string& message) { return fail_limit_at(message, call_position_); }

Status Interpreter::tick(Position position) {
  if (++operations_ > limits_.max_operations) return fail_limit_at(too_many_operations(limits_.max_operations), position);
  return {};
}

Status Interpreter::charge(std::size_t items) {
  work_items_ += items;
  operations_ += work_items_ / kItemsPerOperation;
  work_items_ %= kItemsPerOperation;
  if (operations_ > limits_.max_operations) return fail_limit(too_many_operations(limits_.max_operations));
  return {};
}

Status Interpreter::check_size(const Value& value, Position position) {
  if (value.is(ValueType::String)) {
    if (value.as_string().size() > limits_.max_string_size) {
      return fail_limit_at(string_too_long(limits_.max_string_size), position);
    }
    return {};
  }
  if (!value.is(ValueType::Array) && !value.is(ValueType::Map)) return {};
  const DataSize size = measure(value);
  if (size.array_elements > limits_.max_array_size) return fail_limit_at(array_too_large(limits_.max_array_size), position);
  if (size.map_entries > limits_.max_map_size) return fail_limit_at(map_too_large(limits_.max_map_size), position);
  if (size.depth > limits_.max_value_depth) return fail_limit_at(value_too_deep(limits_.max_value_depth), position);
  if (size.string_bytes > limits_.max_string_size) return fail_limit_at(string_too_long(limits_.max_string_size), position);
  return {};
}

// Adds the position to the plain message of a failed operator.
Result<Value> Interpreter::locate(Result<Value> result, Position position) const {
  if (result) return result;
  return fail_at(result.error_text(), position);
}

void Interpreter::write_output(std::string_view line) {
  // Output is kept, never shown in the expansion; a bound stops a loop of prints filling memory.
  if (output_.size() + line.size() + 1 > limits_.max_string_size) return;
  output_.append(line);
  output_ += '\n';
}

// ---- Jumps ------------------------------------------------------------------------------------

Error Interpreter::start_jump(JumpKind kind, Value value) {
  jump_ = Jump{kind, std::move(value)};
  return Error();
}

Result<Interpreter::LoopControl> Interpreter::settle_loop_body(Result<Value> body) {
  if (body) return LoopControl{};
  if (jump_ && jump_->kind == JumpKind::Continue) {
    jump_.reset();
    return LoopControl{};
  }
  if (jump_ && jump_->kind == JumpKind::Break) {
    LoopControl control{true, std::move(jump_->value)};
    jump_.reset();
    return control;
  }
  return body.error();
}

Result<Value> Interpreter::settle_function_body(Result<Value> body) {
  if (body || !jump_ || jump_->kind != JumpKind::Return) return body;
  Value value = std::move(jump_->value);
  jump_.reset();
  return value;
}

// ---- Statements -------------------------------------------------------------------------------

Result<Value> Interpreter::execute(const Stmt& statement) {
  TAVRELO_TRY(tick(statement.position));
  return std::visit([&](const auto& node) { return execute_node(node, statement.position); }, statement.node);
}

// A block's value is its last statement's; the variables it declared end with it.
Result<Value> Interpreter::execute_block(const Block& block) {
  const std::size_t mark = scope_.mark();
  Result<Value> last = Value();
  for (const StmtPtr& statement : block.statements) {
    last = execute(*statement);
    if (!last) break;
  }
  scope_.truncate(mark);
  return last;
}

Result<Value> Interpreter::execute_node(const node::Let& let, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(Value value, evaluate_optional(let.value));
  auto declared = scope_.declare(let.name, std::move(value), let.is_constant);
  if (!declared) return fail_limit_at(declared.error_text(), position);
  return Value();
}

Result<Value> Interpreter::execute_node(const node::ExprStatement& statement, Position) {
  return evaluate(*statement.expr);
}

Result<Value> Interpreter::execute_node(const node::Break& jump, Position) {
  TAVRELO_ASSIGN_OR_RETURN(Value value, evaluate_optional(jump.value));
  return start_jump(JumpKind::Break, std::move(value));
}

Result<Value> Interpreter::execute_node(const node::Continue&, Position) { return start_jump(JumpKind::Continue, {}); }

Result<Value> Interpreter::execute_node(const node::Return& jump, Position) {
  TAVRELO_ASSIGN_OR_RETURN(Value value, evaluate_optional(jump.value));
  return start_jump(JumpKind::Return, std::move(value));
}

Result<Value> Interpreter::execute_node(const node::Throw& thrown, Position position) {
  TAVRELO_ASSIGN_OR_RETURN(Value value, evaluate_optional(thrown.value));
  const std::string text = to_display(value);
  thrown_ = std::move(value);
  return fail_at("Uncaught exception: " + text, position);
}

}  // namespace tavrelo::variable::script
