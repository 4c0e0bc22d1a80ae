#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"
#include "variable/script/ast.h"
#include "variable/script/lexer.h"
#include "variable/script/limits.h"

// The recursive-descent parser behind parse(), shared by its source files: statements
// (parser.cpp), expressions (parser_expressions.cpp) and control flow (parser_control_flow.cpp).
namespace tavrelo::variable::script::parsing {

// Patterns of a switch arm bind tighter than "|", which separates alternatives.
inline constexpr int kBitOrPrecedence = 2;

template <typename Node>
ExprPtr make_expr(Position position, Node node) {
  return std::make_unique<Expr>(Expr{position, std::move(node)});
}

template <typename Node>
StmtPtr make_stmt(Position position, Node node) {
  return std::make_unique<Stmt>(Stmt{position, std::move(node)});
}

// Expressions that end with a block need no ";" after them as statements.
bool ends_with_block(const Expr& expr);

class Parser {
 public:
  Parser(std::string_view source, const ScriptLimits& limits);

  Result<Program> parse_program();

 private:
  // Counts nesting while alive, so that deeply nested source fails to compile instead of
  // exhausting the stack of the parser or the interpreter.
  class Nesting {
   public:
    explicit Nesting(std::size_t& depth) : depth_(depth) { ++depth_; }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    std::size_t& depth_;
  };

  // Functions and closures start a context of their own: no enclosing loop, a tighter depth.
  struct Context {
    std::size_t loop_depth = 0;
    bool in_function = false;
  };

  // Tokens
  void fetch();
  const Token& peek() const { return current_; }
  bool check(TokenKind kind) const { return current_.kind == kind; }
  // The current token, moving on to the next one (End and Invalid tokens stay).
  Token advance();
  bool match(TokenKind kind);
  Error unexpected(const std::string& expected) const;
  Status expect(TokenKind kind, const std::string& spelling);
  Result<std::string> expect_name(const std::string& what);
  Status check_depth() const { return check_chain(0); }
  // A chain of operators or of postfixes (`a + b + c`, `x.f().g()`) is parsed in a loop but
  // becomes a tree as deep as the chain is long, so each link counts as a level of nesting.
  Status check_chain(std::size_t links) const;

  // Statements
  Status parse_function();
  // One statement, or nothing for a lone ";".
  Result<StmtPtr> parse_statement();
  Result<StmtPtr> parse_let();
  bool statement_ends() const;
  Result<StmtPtr> parse_loop_jump();
  Result<StmtPtr> parse_return_or_throw();
  Result<Block> parse_block();
  Result<Block> parse_loop_body();

  // Expressions
  Result<ExprPtr> parse_expression(int min_precedence = 1);
  Result<ExprPtr> parse_unary();
  Result<std::vector<ExprPtr>> parse_arguments();
  Result<ExprPtr> parse_postfix();
  Result<ExprPtr> parse_primary();
  Result<ExprPtr> parse_name();
  Result<ExprPtr> parse_parenthesised();
  Result<ExprPtr> parse_array();
  Result<ExprPtr> parse_map();
  Result<ExprPtr> parse_interpolation();
  // Parses the source of one `${...}` with this parser's state, then returns to the outer source.
  Result<ExprPtr> parse_embedded(const InterpolationPart& part);
  // `|a, b| body` becomes a function of the program; closures see only their parameters.
  Result<ExprPtr> parse_closure();

  // Control flow
  Result<ExprPtr> parse_if();
  Result<ExprPtr> parse_while();
  Result<ExprPtr> parse_loop();
  Result<ExprPtr> parse_do();
  Result<ExprPtr> parse_for();
  Result<ExprPtr> parse_switch();
  Result<node::SwitchArm> parse_switch_arm();
  Result<ExprPtr> parse_try();

  Lexer lexer_;
  Token current_;
  Error lex_error_;
  const ScriptLimits& limits_;
  Program program_;
  Context context_;
  std::size_t depth_ = 0;
  std::size_t closure_count_ = 0;
};

}  // namespace tavrelo::variable::script::parsing
