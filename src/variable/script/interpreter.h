#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "variable/script/ast.h"
#include "variable/script/limits.h"
#include "variable/script/native.h"
#include "variable/script/scope.h"
#include "variable/script/script_host.h"

namespace tavrelo::variable::script {

// The variable that holds the receiver inside a function called as a method.
inline constexpr std::string_view kThisVariable = "this";

// Walks the syntax tree of one run. Every failure travels as an Error; break, continue and
// return travel the same way (an empty Error with the jump held in `jump_`), so that every
// expression that can contain a block passes them on without extra checks, and the loop or
// function they belong to takes them back.
class Interpreter final : public NativeContext {
 public:
  Interpreter(const Program& program, const ScriptLimits& limits, const ScriptHost& host);

  Result<Value> run();
  const std::string& output() const { return output_; }

  Error fail(const std::string& message) const override;
  Error fail_limit(const std::string& message) override;
  Status charge(std::size_t items) override;
  Result<Value> call(const FnPtr& function, std::vector<Value> args) override;
  void write_output(std::string_view line) override;
  const ScriptHost& host() const override { return host_; }
  const ScriptLimits& limits() const override { return limits_; }

 private:
  enum class JumpKind { Break, Continue, Return };
  struct Jump {
    JumpKind kind;
    Value value;
  };
  // What a loop does once its body has run.
  struct LoopControl {
    bool stop = false;
    Value value;
  };
  // Where an assignment or a changing method writes: a variable, or a part of one.
  struct Place {
    Variable* root = nullptr;
    Value* slot = nullptr;                   // null: not addressable, use a temporary instead
    std::optional<std::size_t> char_index;  // the place is one character of the string at `slot`
  };

  // Errors and limits
  Error fail_at(const std::string& message, Position position) const;
  Error fail_limit_at(const std::string& message, Position position);
  Status tick(Position position);
  Status check_size(const Value& value, Position position);
  Result<Value> locate(Result<Value> result, Position position) const;

  // Jumps
  Error start_jump(JumpKind kind, Value value);
  Result<LoopControl> settle_loop_body(Result<Value> body);
  Result<Value> settle_function_body(Result<Value> body);

  // Statements
  Result<Value> execute(const Stmt& statement);
  Result<Value> execute_block(const Block& block);
  Result<Value> execute_node(const node::Let& let, Position position);
  Result<Value> execute_node(const node::Assign& assign, Position position);
  Result<Value> execute_node(const node::ExprStatement& statement, Position position);
  Result<Value> execute_node(const node::Break& jump, Position position);
  Result<Value> execute_node(const node::Continue& jump, Position position);
  Result<Value> execute_node(const node::Return& jump, Position position);
  Result<Value> execute_node(const node::Throw& thrown, Position position);
  Status assign_character(const Place& place, Value value, Position position);

  // Expressions
  Result<Value> evaluate(const Expr& expr);
  Result<Value> evaluate_optional(const ExprPtr& expr);
  Result<bool> evaluate_condition(const Expr& expr);
  Result<std::vector<Value>> evaluate_all(const std::vector<ExprPtr>& exprs, std::size_t reserved_front);
  Result<Value> eval_node(const node::Literal& literal, Position position);
  Result<Value> eval_node(const node::Variable& variable, Position position);
  Result<Value> eval_node(const node::This& self, Position position);
  Result<Value> eval_node(const node::ArrayLiteral& array, Position position);
  Result<Value> eval_node(const node::MapLiteral& map, Position position);
  Result<Value> eval_node(const node::Interpolation& interpolation, Position position);
  Result<Value> eval_node(const node::Unary& unary, Position position);
  Result<Value> eval_node(const node::Binary& binary, Position position);
  Result<Value> eval_node(const node::Logical& logical, Position position);
  Result<Value> eval_node(const node::RangeExpr& range, Position position);
  Result<Value> eval_node(const node::Index& index, Position position);
  Result<Value> eval_node(const node::Property& property, Position position);
  Result<Value> eval_node(const node::Call& call, Position position);
  Result<Value> eval_node(const node::MethodCall& call, Position position);
  Result<Value> eval_node(const node::Closure& closure, Position position);
  Result<Value> eval_node(const node::BlockExpr& block, Position position);
  Result<Value> eval_node(const node::If& branch, Position position);
  Result<Value> eval_node(const node::While& loop, Position position);
  Result<Value> eval_node(const node::Loop& loop, Position position);
  Result<Value> eval_node(const node::DoLoop& loop, Position position);
  Result<Value> eval_node(const node::For& loop, Position position);
  Result<Value> eval_node(const node::Switch& choice, Position position);
  Result<Value> eval_node(const node::TryCatch& attempt, Position position);
  Result<Value> index_value(const Value& target, const Value& index, Position position);
  Result<bool> switch_arm_matches(const node::SwitchArm& arm, const Value& subject);

  // Places
  Result<Place> locate_place(const Expr& expr, bool for_assignment);
  Result<Value*> step_into(Value& current, const Value& index, bool for_assignment, Position position);

  // Calls
  const FunctionDef* find_function(std::string_view name, std::size_t arity) const;
  Result<Value> invoke(std::string_view name, std::vector<Value> args, Position position);
  Result<Value> invoke_method(std::string_view name, std::vector<Value>& args, const Variable* receiver_root,
                              Position position);
  bool may_change_receiver(std::string_view name, std::span<const Value> args) const;
  Result<Value> call_pointer(const FnPtr& function, std::vector<Value> args, Position position);
  Result<Value> call_script(const FunctionDef& function, std::span<Value> args, Value* self, Position position);
  Result<Value> call_native(const NativeOverload& native, std::span<Value> args, Position position);

  const Program& program_;
  const ScriptLimits& limits_;
  const ScriptHost& host_;
  const NativeRegistry& natives_;
  std::unordered_multimap<std::string_view, const FunctionDef*> functions_;
  Scope scope_;
  std::optional<Jump> jump_;
  std::optional<Value> thrown_;
  bool fatal_ = false;
  std::uint64_t operations_ = 0;
  std::size_t work_items_ = 0;
  std::size_t call_depth_ = 0;
  Position call_position_;
  std::string output_;
};

}  // namespace tavrelo::variable::script
