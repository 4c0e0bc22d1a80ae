#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "variable/script/position.h"
#include "variable/script/value.h"

// The syntax tree. Nodes own their children through unique_ptr; the tree is built once per
// run by the parser and only read by the interpreter.
namespace tavrelo::variable::script {

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;

struct Block {
  std::vector<StmtPtr> statements;
};

enum class UnaryOp { Negate, Plus, Not };

enum class BinaryOp {
  Add, Subtract, Multiply, Divide, Remainder, Power, ShiftLeft, ShiftRight,
  BitAnd, BitOr, BitXor, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, In,
};

enum class LogicalOp { And, Or, Coalesce };

namespace node {

struct Literal { Value value; };
struct Variable { std::string name; };
struct This {};
struct ArrayLiteral { std::vector<ExprPtr> items; };
struct MapLiteral { std::vector<std::pair<std::string, ExprPtr>> entries; };
// A back-tick string: its parts are joined as text.
struct Interpolation { std::vector<ExprPtr> parts; };
struct Unary { UnaryOp op; ExprPtr operand; };
struct Binary { BinaryOp op; ExprPtr left; ExprPtr right; };
struct Logical { LogicalOp op; ExprPtr left; ExprPtr right; };
struct RangeExpr { ExprPtr start; ExprPtr end; bool inclusive; };
struct Index { ExprPtr target; ExprPtr index; };
struct Property { ExprPtr target; std::string name; };
struct Call { std::string name; std::vector<ExprPtr> args; };
struct MethodCall { ExprPtr receiver; std::string name; std::vector<ExprPtr> args; };
// `|a, b| body`: the parser lifts the body into a named function; the value is a pointer to it.
struct Closure { std::string function_name; };
struct BlockExpr { Block block; };
struct If { ExprPtr condition; Block then_block; ExprPtr else_branch; };
struct While { ExprPtr condition; Block body; };
struct Loop { Block body; };
// `do { } while cond` and `do { } until cond`.
struct DoLoop { Block body; ExprPtr condition; bool until; };
struct For { std::string variable; std::string counter; ExprPtr iterable; Block body; };
struct SwitchArm {
  std::vector<ExprPtr> patterns;  // empty for the `_` arm
  ExprPtr guard;
  ExprPtr body;
};
struct Switch { ExprPtr subject; std::vector<SwitchArm> arms; };
struct TryCatch { Block body; std::string error_variable; Block handler; };

}  // namespace node

struct Expr {
  using Node = std::variant<node::Literal, node::Variable, node::This, node::ArrayLiteral, node::MapLiteral,
                            node::Interpolation, node::Unary, node::Binary, node::Logical, node::RangeExpr,
                            node::Index, node::Property, node::Call, node::MethodCall, node::Closure,
                            node::BlockExpr, node::If, node::While, node::Loop, node::DoLoop, node::For,
                            node::Switch, node::TryCatch>;
  Position position;
  Node node;
};

// A variable, `this`, or an element or property reached from one: what an assignment can
// write to and what a changing method changes.
inline bool is_place(const Expr& expr) {
  if (std::holds_alternative<node::Variable>(expr.node) || std::holds_alternative<node::This>(expr.node)) return true;
  if (const auto* index = std::get_if<node::Index>(&expr.node)) return is_place(*index->target);
  if (const auto* property = std::get_if<node::Property>(&expr.node)) return is_place(*property->target);
  return false;
}

namespace node {

struct Let { std::string name; ExprPtr value; bool is_constant; };
struct Assign { std::optional<BinaryOp> op; ExprPtr target; ExprPtr value; };
struct ExprStatement { ExprPtr expr; };
struct Break { ExprPtr value; };
struct Continue {};
struct Return { ExprPtr value; };
struct Throw { ExprPtr value; };

}  // namespace node

struct Stmt {
  using Node = std::variant<node::Let, node::Assign, node::ExprStatement, node::Break, node::Continue,
                            node::Return, node::Throw>;
  Position position;
  Node node;
};

struct FunctionDef {
  std::string name;
  std::vector<std::string> params;
  Block body;
  Position position;
};

struct Program {
  Block body;
  std::vector<FunctionDef> functions;
};

}  // namespace tavrelo::variable::script
