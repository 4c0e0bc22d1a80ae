#include "variable/script/parser.h"

#include <algorithm>
#include <optional>

#include "variable/script/lexer.h"
#include "variable/script/utf8.h"

namespace tavrelo::variable::script {

namespace {

// How a token acts between two operands.
struct InfixRule {
  int precedence = 0;  // 0: not an infix operator
  bool right_associative = false;
  std::optional<BinaryOp> binary;
  std::optional<LogicalOp> logical;
  bool is_range = false;
  bool inclusive = false;
};

constexpr int kBitOrPrecedence = 2;

InfixRule infix_rule(TokenKind kind) {
  using K = TokenKind;
  switch (kind) {
    case K::QuestionQuestion: return {1, false, {}, LogicalOp::Coalesce};
    case K::PipePipe: return {2, false, {}, LogicalOp::Or};
    case K::Pipe: return {kBitOrPrecedence, false, BinaryOp::BitOr};
    case K::Caret: return {2, false, BinaryOp::BitXor};
    case K::AmpAmp: return {3, false, {}, LogicalOp::And};
    case K::Ampersand: return {3, false, BinaryOp::BitAnd};
    case K::EqualEqual: return {4, false, BinaryOp::Equal};
    case K::BangEqual: return {4, false, BinaryOp::NotEqual};
    case K::In: return {5, false, BinaryOp::In};
    case K::Less: return {6, false, BinaryOp::Less};
    case K::LessEqual: return {6, false, BinaryOp::LessEqual};
    case K::Greater: return {6, false, BinaryOp::Greater};
    case K::GreaterEqual: return {6, false, BinaryOp::GreaterEqual};
    case K::DotDot: return {7, false, {}, {}, true, false};
    case K::DotDotEqual: return {7, false, {}, {}, true, true};
    case K::Plus: return {8, false, BinaryOp::Add};
    case K::Minus: return {8, false, BinaryOp::Subtract};
    case K::Star: return {9, false, BinaryOp::Multiply};
    case K::Slash: return {9, false, BinaryOp::Divide};
    case K::Percent: return {9, false, BinaryOp::Remainder};
    case K::StarStar: return {10, true, BinaryOp::Power};
    case K::ShiftLeft: return {11, false, BinaryOp::ShiftLeft};
    case K::ShiftRight: return {11, false, BinaryOp::ShiftRight};
    default: return {};
  }
}

std::optional<std::optional<BinaryOp>> assignment_op(TokenKind kind) {
  using K = TokenKind;
  switch (kind) {
    case K::Equal: return std::optional<BinaryOp>();
    case K::PlusEqual: return BinaryOp::Add;
    case K::MinusEqual: return BinaryOp::Subtract;
    case K::StarEqual: return BinaryOp::Multiply;
    case K::SlashEqual: return BinaryOp::Divide;
    case K::PercentEqual: return BinaryOp::Remainder;
    case K::StarStarEqual: return BinaryOp::Power;
    case K::ShiftLeftEqual: return BinaryOp::ShiftLeft;
    case K::ShiftRightEqual: return BinaryOp::ShiftRight;
    case K::AmpersandEqual: return BinaryOp::BitAnd;
    case K::PipeEqual: return BinaryOp::BitOr;
    case K::CaretEqual: return BinaryOp::BitXor;
    default: return std::nullopt;
  }
}

// Expressions that end with a block need no ";" after them as statements.
bool ends_with_block(const Expr& expr) {
  return std::holds_alternative<node::BlockExpr>(expr.node) || std::holds_alternative<node::If>(expr.node) ||
         std::holds_alternative<node::While>(expr.node) || std::holds_alternative<node::Loop>(expr.node) ||
         std::holds_alternative<node::For>(expr.node) || std::holds_alternative<node::Switch>(expr.node) ||
         std::holds_alternative<node::TryCatch>(expr.node);
}

bool is_assignable(const Expr& expr) {
  if (std::holds_alternative<node::Variable>(expr.node) || std::holds_alternative<node::This>(expr.node)) return true;
  if (const auto* index = std::get_if<node::Index>(&expr.node)) return is_assignable(*index->target);
  if (const auto* property = std::get_if<node::Property>(&expr.node)) return is_assignable(*property->target);
  return false;
}

template <typename Node>
ExprPtr make_expr(Position position, Node node) {
  return std::make_unique<Expr>(Expr{position, std::move(node)});
}

template <typename Node>
StmtPtr make_stmt(Position position, Node node) {
  return std::make_unique<Stmt>(Stmt{position, std::move(node)});
}

class Parser {
 public:
  Parser(std::string_view source, const ScriptLimits& limits) : lexer_(source), limits_(limits) { fetch(); }

  Result<Program> parse_program() {
    while (!check(TokenKind::End)) {
      if (check(TokenKind::Fn)) {
        TAVRELO_TRY(parse_function());
      } else {
        TAVRELO_ASSIGN_OR_RETURN(auto statement, parse_statement());
        if (statement) program_.body.statements.push_back(std::move(statement));
      }
    }
    return std::move(program_);
  }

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

  void fetch() {
    auto next = lexer_.next();
    if (next) {
      current_ = std::move(*next);
    } else {
      lex_error_ = next.error();
      current_ = Token{TokenKind::Invalid, current_.position, {}, 0, 0.0, 0, {}};
    }
  }

  const Token& peek() const { return current_; }
  bool check(TokenKind kind) const { return current_.kind == kind; }
  // The current token, moving on to the next one (End and Invalid tokens stay).
  Token advance() {
    if (current_.kind == TokenKind::End || current_.kind == TokenKind::Invalid) return current_;
    Token consumed = std::move(current_);
    fetch();
    return consumed;
  }
  bool match(TokenKind kind) {
    if (!check(kind)) return false;
    advance();
    return true;
  }

  static std::string describe(const Token& token) {
    return token.kind == TokenKind::End ? "the end of the script" : "'" + token.text + "'";
  }
  Error unexpected(const std::string& expected) const {
    if (current_.kind == TokenKind::Invalid) return lex_error_;
    return error_at("Expected " + expected + " but found " + describe(peek()), peek().position);
  }
  Status expect(TokenKind kind, const std::string& spelling) {
    if (!match(kind)) return unexpected("'" + spelling + "'");
    return {};
  }
  Result<std::string> expect_name(const std::string& what) {
    if (!check(TokenKind::Identifier)) return unexpected(what);
    return advance().text;
  }

  Status check_depth() const { return check_chain(0); }

  // A chain of operators or of postfixes (`a + b + c`, `x.f().g()`) is parsed in a loop but
  // becomes a tree as deep as the chain is long, so each link counts as a level of nesting.
  Status check_chain(std::size_t links) const {
    const std::size_t limit = context_.in_function ? limits_.max_function_expression_depth : limits_.max_expression_depth;
    if (depth_ + links > limit) return error_at("Expression is nested too deeply", peek().position);
    return {};
  }

  // ---- Statements --------------------------------------------------------------------------

  Status parse_function() {
    const Position position = advance().position;  // fn
    TAVRELO_ASSIGN_OR_RETURN(std::string name, expect_name("a function name"));
    TAVRELO_TRY(expect(TokenKind::LeftParen, "("));
    std::vector<std::string> params;
    if (!check(TokenKind::RightParen)) {
      do {
        TAVRELO_ASSIGN_OR_RETURN(std::string param, expect_name("a parameter name"));
        if (std::ranges::find(params, param) != params.end()) {
          return error_at("Duplicate parameter '" + param + "'", position);
        }
        params.push_back(std::move(param));
      } while (match(TokenKind::Comma));
    }
    TAVRELO_TRY(expect(TokenKind::RightParen, ")"));
    for (const FunctionDef& existing : program_.functions) {
      if (existing.name == name && existing.params.size() == params.size()) {
        return error_at("Function '" + name + "' with " + std::to_string(params.size()) +
                            " parameters is already defined",
                        position);
      }
    }
    const Context saved = std::exchange(context_, Context{0, true});
    auto body = parse_block();
    context_ = saved;
    if (!body) return body.error();
    program_.functions.push_back(FunctionDef{std::move(name), std::move(params), std::move(*body), position});
    return {};
  }

  // One statement, or nothing for a lone ";".
  Result<StmtPtr> parse_statement() {
    const Position position = peek().position;
    if (match(TokenKind::Semicolon)) return StmtPtr();
    if (check(TokenKind::Fn)) return error_at("Functions can only be defined at global level", position);
    StmtPtr statement;
    bool needs_semicolon = true;
    switch (peek().kind) {
      case TokenKind::Let:
      case TokenKind::Const: {
        TAVRELO_ASSIGN_OR_RETURN(statement, parse_let());
        break;
      }
      case TokenKind::Break:
      case TokenKind::Continue: {
        TAVRELO_ASSIGN_OR_RETURN(statement, parse_loop_jump());
        break;
      }
      case TokenKind::Return:
      case TokenKind::Throw: {
        TAVRELO_ASSIGN_OR_RETURN(statement, parse_return_or_throw());
        break;
      }
      default: {
        TAVRELO_ASSIGN_OR_RETURN(auto expr, parse_expression());
        if (const auto op = assignment_op(peek().kind)) {
          if (!is_assignable(*expr)) return error_at("Cannot assign to this expression", peek().position);
          advance();
          TAVRELO_ASSIGN_OR_RETURN(auto value, parse_expression());
          statement = make_stmt(position, node::Assign{*op, std::move(expr), std::move(value)});
        } else {
          needs_semicolon = !ends_with_block(*expr);
          statement = make_stmt(position, node::ExprStatement{std::move(expr)});
        }
      }
    }
    if (!match(TokenKind::Semicolon) && needs_semicolon && !check(TokenKind::RightBrace) && !check(TokenKind::End)) {
      return unexpected("';' to end the statement");
    }
    return statement;
  }

  Result<StmtPtr> parse_let() {
    const Token& keyword = advance();
    const bool is_constant = keyword.kind == TokenKind::Const;
    TAVRELO_ASSIGN_OR_RETURN(std::string name, expect_name("a variable name"));
    ExprPtr value;
    if (match(TokenKind::Equal)) {
      TAVRELO_ASSIGN_OR_RETURN(value, parse_expression());
    } else if (is_constant) {
      return unexpected("'=' after the constant's name");
    }
    return make_stmt(keyword.position, node::Let{std::move(name), std::move(value), is_constant});
  }

  bool statement_ends() const {
    return check(TokenKind::Semicolon) || check(TokenKind::RightBrace) || check(TokenKind::End);
  }

  Result<StmtPtr> parse_loop_jump() {
    const Token& keyword = advance();
    const bool is_break = keyword.kind == TokenKind::Break;
    if (context_.loop_depth == 0) {
      return error_at(std::string(is_break ? "break" : "continue") + " can only be used inside a loop",
                      keyword.position);
    }
    if (!is_break) return make_stmt(keyword.position, node::Continue{});
    ExprPtr value;
    if (!statement_ends()) {
      TAVRELO_ASSIGN_OR_RETURN(value, parse_expression());
    }
    return make_stmt(keyword.position, node::Break{std::move(value)});
  }

  Result<StmtPtr> parse_return_or_throw() {
    const Token& keyword = advance();
    ExprPtr value;
    if (!statement_ends()) {
      TAVRELO_ASSIGN_OR_RETURN(value, parse_expression());
    }
    if (keyword.kind == TokenKind::Return) return make_stmt(keyword.position, node::Return{std::move(value)});
    return make_stmt(keyword.position, node::Throw{std::move(value)});
  }

  Result<Block> parse_block() {
    Nesting nesting(depth_);
    TAVRELO_TRY(check_depth());
    TAVRELO_TRY(expect(TokenKind::LeftBrace, "{"));
    Block block;
    while (!check(TokenKind::RightBrace)) {
      if (check(TokenKind::End)) return unexpected("'}'");
      TAVRELO_ASSIGN_OR_RETURN(auto statement, parse_statement());
      if (statement) block.statements.push_back(std::move(statement));
    }
    advance();
    return block;
  }

  Result<Block> parse_loop_body() {
    ++context_.loop_depth;
    auto body = parse_block();
    --context_.loop_depth;
    return body;
  }

  // ---- Expressions -------------------------------------------------------------------------

  Result<ExprPtr> parse_expression(int min_precedence = 1) {
    Nesting nesting(depth_);
    TAVRELO_TRY(check_depth());
    TAVRELO_ASSIGN_OR_RETURN(ExprPtr left, parse_unary());
    std::size_t chained = 0;
    while (true) {
      const Position op_position = peek().position;
      const InfixRule rule = infix_rule(peek().kind);
      if (rule.precedence == 0 || rule.precedence < min_precedence) return left;
      TAVRELO_TRY(check_chain(++chained));
      advance();
      const int next = rule.right_associative ? rule.precedence : rule.precedence + 1;
      TAVRELO_ASSIGN_OR_RETURN(ExprPtr right, parse_expression(next));
      if (rule.binary) {
        left = make_expr(op_position, node::Binary{*rule.binary, std::move(left), std::move(right)});
      } else if (rule.logical) {
        left = make_expr(op_position, node::Logical{*rule.logical, std::move(left), std::move(right)});
      } else {
        left = make_expr(op_position, node::RangeExpr{std::move(left), std::move(right), rule.inclusive});
      }
    }
  }

  Result<ExprPtr> parse_unary() {
    const Position position = peek().position;
    std::optional<UnaryOp> op;
    if (check(TokenKind::Minus)) op = UnaryOp::Negate;
    if (check(TokenKind::Plus)) op = UnaryOp::Plus;
    if (check(TokenKind::Bang)) op = UnaryOp::Not;
    if (!op) return parse_postfix();
    advance();
    Nesting nesting(depth_);
    TAVRELO_TRY(check_depth());
    TAVRELO_ASSIGN_OR_RETURN(ExprPtr operand, parse_unary());
    return make_expr(position, node::Unary{*op, std::move(operand)});
  }

  Result<std::vector<ExprPtr>> parse_arguments() {
    std::vector<ExprPtr> args;
    TAVRELO_TRY(expect(TokenKind::LeftParen, "("));
    while (!check(TokenKind::RightParen)) {
      TAVRELO_ASSIGN_OR_RETURN(auto arg, parse_expression());
      args.push_back(std::move(arg));
      if (!match(TokenKind::Comma)) break;
    }
    TAVRELO_TRY(expect(TokenKind::RightParen, ")"));
    return args;
  }

  Result<ExprPtr> parse_postfix() {
    TAVRELO_ASSIGN_OR_RETURN(ExprPtr expr, parse_primary());
    for (std::size_t chained = 1;; ++chained) {
      const Position position = peek().position;
      if (check(TokenKind::Dot) || check(TokenKind::LeftBracket)) TAVRELO_TRY(check_chain(chained));
      if (match(TokenKind::Dot)) {
        TAVRELO_ASSIGN_OR_RETURN(std::string name, expect_name("a property or method name after '.'"));
        if (check(TokenKind::LeftParen)) {
          TAVRELO_ASSIGN_OR_RETURN(auto args, parse_arguments());
          expr = make_expr(position, node::MethodCall{std::move(expr), std::move(name), std::move(args)});
        } else {
          expr = make_expr(position, node::Property{std::move(expr), std::move(name)});
        }
      } else if (match(TokenKind::LeftBracket)) {
        TAVRELO_ASSIGN_OR_RETURN(auto index, parse_expression());
        TAVRELO_TRY(expect(TokenKind::RightBracket, "]"));
        expr = make_expr(position, node::Index{std::move(expr), std::move(index)});
      } else {
        return expr;
      }
    }
  }

  Result<ExprPtr> parse_primary() {
    const Position position = peek().position;
    switch (peek().kind) {
      case TokenKind::Integer: return make_expr(position, node::Literal{Value(advance().integer)});
      case TokenKind::Float: return make_expr(position, node::Literal{Value(advance().number)});
      case TokenKind::String: return make_expr(position, node::Literal{Value(advance().text)});
      case TokenKind::Char: return make_expr(position, node::Literal{Value(advance().character)});
      case TokenKind::True: advance(); return make_expr(position, node::Literal{Value(true)});
      case TokenKind::False: advance(); return make_expr(position, node::Literal{Value(false)});
      case TokenKind::This: advance(); return make_expr(position, node::This{});
      case TokenKind::Interpolated: return parse_interpolation();
      case TokenKind::Identifier: return parse_name();
      case TokenKind::LeftParen: return parse_parenthesised();
      case TokenKind::LeftBracket: return parse_array();
      case TokenKind::MapStart: return parse_map();
      case TokenKind::LeftBrace: {
        TAVRELO_ASSIGN_OR_RETURN(Block block, parse_block());
        return make_expr(position, node::BlockExpr{std::move(block)});
      }
      case TokenKind::If: return parse_if();
      case TokenKind::While: return parse_while();
      case TokenKind::Loop: return parse_loop();
      case TokenKind::Do: return parse_do();
      case TokenKind::For: return parse_for();
      case TokenKind::Switch: return parse_switch();
      case TokenKind::Try: return parse_try();
      case TokenKind::Pipe:
      case TokenKind::PipePipe: return parse_closure();
      case TokenKind::Fn: return error_at("Functions can only be defined at global level", position);
      default: return unexpected("an expression");
    }
  }

  Result<ExprPtr> parse_name() {
    const Token& name = advance();
    if (!check(TokenKind::LeftParen)) return make_expr(name.position, node::Variable{name.text});
    TAVRELO_ASSIGN_OR_RETURN(auto args, parse_arguments());
    return make_expr(name.position, node::Call{name.text, std::move(args)});
  }

  Result<ExprPtr> parse_parenthesised() {
    const Position position = advance().position;
    if (match(TokenKind::RightParen)) return make_expr(position, node::Literal{Value()});
    TAVRELO_ASSIGN_OR_RETURN(auto inner, parse_expression());
    TAVRELO_TRY(expect(TokenKind::RightParen, ")"));
    return inner;
  }

  Result<ExprPtr> parse_array() {
    const Position position = advance().position;
    node::ArrayLiteral array;
    while (!check(TokenKind::RightBracket)) {
      TAVRELO_ASSIGN_OR_RETURN(auto item, parse_expression());
      array.items.push_back(std::move(item));
      if (!match(TokenKind::Comma)) break;
    }
    TAVRELO_TRY(expect(TokenKind::RightBracket, "]"));
    return make_expr(position, std::move(array));
  }

  Result<ExprPtr> parse_map() {
    const Position position = advance().position;
    node::MapLiteral map;
    while (!check(TokenKind::RightBrace)) {
      if (!check(TokenKind::Identifier) && !check(TokenKind::String)) return unexpected("a property name");
      const Token& key = advance();
      for (const auto& entry : map.entries) {
        if (entry.first == key.text) return error_at("Duplicate property '" + key.text + "'", key.position);
      }
      TAVRELO_TRY(expect(TokenKind::Colon, ":"));
      TAVRELO_ASSIGN_OR_RETURN(auto value, parse_expression());
      map.entries.emplace_back(key.text, std::move(value));
      if (!match(TokenKind::Comma)) break;
    }
    TAVRELO_TRY(expect(TokenKind::RightBrace, "}"));
    return make_expr(position, std::move(map));
  }

  Result<ExprPtr> parse_interpolation() {
    const Token& token = advance();
    node::Interpolation interpolation;
    for (const InterpolationPart& part : token.parts) {
      if (!part.is_expression) {
        interpolation.parts.push_back(make_expr(part.position, node::Literal{Value(part.text)}));
        continue;
      }
      TAVRELO_ASSIGN_OR_RETURN(auto expr, parse_embedded(part));
      interpolation.parts.push_back(std::move(expr));
    }
    return make_expr(token.position, std::move(interpolation));
  }

  // Parses the source of one `${...}` with this parser's state, then returns to the outer source.
  Result<ExprPtr> parse_embedded(const InterpolationPart& part) {
    Lexer outer_lexer = std::exchange(lexer_, Lexer(part.text, part.position));
    Token outer_token = std::move(current_);
    fetch();
    auto expr = parse_expression();
    const bool complete = check(TokenKind::End);
    const Error trailing = complete ? Error() : unexpected("'}' to end the embedded expression");
    lexer_ = outer_lexer;
    current_ = std::move(outer_token);
    if (!expr) return expr;
    if (!complete) return trailing;
    return expr;
  }

  Result<ExprPtr> parse_if() {
    const Position position = advance().position;
    TAVRELO_ASSIGN_OR_RETURN(auto condition, parse_expression());
    TAVRELO_ASSIGN_OR_RETURN(Block then_block, parse_block());
    ExprPtr else_branch;
    if (match(TokenKind::Else)) {
      if (check(TokenKind::If)) {
        Nesting nesting(depth_);
        TAVRELO_TRY(check_depth());
        TAVRELO_ASSIGN_OR_RETURN(else_branch, parse_if());
      } else {
        const Position else_position = peek().position;
        TAVRELO_ASSIGN_OR_RETURN(Block else_block, parse_block());
        else_branch = make_expr(else_position, node::BlockExpr{std::move(else_block)});
      }
    }
    return make_expr(position, node::If{std::move(condition), std::move(then_block), std::move(else_branch)});
  }

  Result<ExprPtr> parse_while() {
    const Position position = advance().position;
    TAVRELO_ASSIGN_OR_RETURN(auto condition, parse_expression());
    TAVRELO_ASSIGN_OR_RETURN(Block body, parse_loop_body());
    return make_expr(position, node::While{std::move(condition), std::move(body)});
  }

  Result<ExprPtr> parse_loop() {
    const Position position = advance().position;
    TAVRELO_ASSIGN_OR_RETURN(Block body, parse_loop_body());
    return make_expr(position, node::Loop{std::move(body)});
  }

  Result<ExprPtr> parse_do() {
    const Position position = advance().position;
    TAVRELO_ASSIGN_OR_RETURN(Block body, parse_loop_body());
    const bool until = check(TokenKind::Until);
    if (!match(TokenKind::While) && !match(TokenKind::Until)) return unexpected("'while' or 'until' after the do block");
    TAVRELO_ASSIGN_OR_RETURN(auto condition, parse_expression());
    return make_expr(position, node::DoLoop{std::move(body), std::move(condition), until});
  }

  Result<ExprPtr> parse_for() {
    const Position position = advance().position;
    std::string variable;
    std::string counter;
    if (match(TokenKind::LeftParen)) {
      TAVRELO_ASSIGN_OR_RETURN(variable, expect_name("a loop variable"));
      TAVRELO_TRY(expect(TokenKind::Comma, ","));
      TAVRELO_ASSIGN_OR_RETURN(counter, expect_name("a counter variable"));
      TAVRELO_TRY(expect(TokenKind::RightParen, ")"));
    } else {
      TAVRELO_ASSIGN_OR_RETURN(variable, expect_name("a loop variable"));
    }
    TAVRELO_TRY(expect(TokenKind::In, "in"));
    TAVRELO_ASSIGN_OR_RETURN(auto iterable, parse_expression());
    TAVRELO_ASSIGN_OR_RETURN(Block body, parse_loop_body());
    return make_expr(position,
                     node::For{std::move(variable), std::move(counter), std::move(iterable), std::move(body)});
  }

  Result<ExprPtr> parse_switch() {
    const Position position = advance().position;
    TAVRELO_ASSIGN_OR_RETURN(auto subject, parse_expression());
    TAVRELO_TRY(expect(TokenKind::LeftBrace, "{"));
    node::Switch switch_node{std::move(subject), {}};
    while (!check(TokenKind::RightBrace)) {
      TAVRELO_ASSIGN_OR_RETURN(auto arm, parse_switch_arm());
      const bool block_body = ends_with_block(*arm.body);
      switch_node.arms.push_back(std::move(arm));
      if (!match(TokenKind::Comma) && !block_body) break;
    }
    TAVRELO_TRY(expect(TokenKind::RightBrace, "}"));
    return make_expr(position, std::move(switch_node));
  }

  Result<node::SwitchArm> parse_switch_arm() {
    node::SwitchArm arm;
    if (!match(TokenKind::Underscore)) {
      // Patterns bind tighter than "|", which separates alternatives.
      do {
        TAVRELO_ASSIGN_OR_RETURN(auto pattern, parse_expression(kBitOrPrecedence + 1));
        arm.patterns.push_back(std::move(pattern));
      } while (match(TokenKind::Pipe));
    }
    if (match(TokenKind::If)) {
      TAVRELO_ASSIGN_OR_RETURN(arm.guard, parse_expression());
    }
    TAVRELO_TRY(expect(TokenKind::FatArrow, "=>"));
    TAVRELO_ASSIGN_OR_RETURN(arm.body, parse_expression());
    return arm;
  }

  Result<ExprPtr> parse_try() {
    const Position position = advance().position;
    TAVRELO_ASSIGN_OR_RETURN(Block body, parse_block());
    TAVRELO_TRY(expect(TokenKind::Catch, "catch"));
    std::string error_variable;
    if (match(TokenKind::LeftParen)) {
      TAVRELO_ASSIGN_OR_RETURN(error_variable, expect_name("a variable name"));
      TAVRELO_TRY(expect(TokenKind::RightParen, ")"));
    }
    TAVRELO_ASSIGN_OR_RETURN(Block handler, parse_block());
    return make_expr(position, node::TryCatch{std::move(body), std::move(error_variable), std::move(handler)});
  }

  // `|a, b| body` becomes a function of the program; closures see only their parameters.
  Result<ExprPtr> parse_closure() {
    const Position position = peek().position;
    std::vector<std::string> params;
    if (!match(TokenKind::PipePipe)) {
      advance();  // '|'
      while (!check(TokenKind::Pipe)) {
        TAVRELO_ASSIGN_OR_RETURN(std::string param, expect_name("a parameter name"));
        params.push_back(std::move(param));
        if (!match(TokenKind::Comma)) break;
      }
      TAVRELO_TRY(expect(TokenKind::Pipe, "|"));
    }
    const Context saved = std::exchange(context_, Context{0, true});
    auto body = parse_expression();
    context_ = saved;
    if (!body) return body.error();
    std::string name = "anonymous#" + std::to_string(++closure_count_);
    Block block;
    const Position body_position = (*body)->position;
    block.statements.push_back(make_stmt(body_position, node::ExprStatement{std::move(*body)}));
    program_.functions.push_back(FunctionDef{name, std::move(params), std::move(block), position});
    return make_expr(position, node::Closure{std::move(name)});
  }

  Lexer lexer_;
  Token current_;
  Error lex_error_;
  const ScriptLimits& limits_;
  Program program_;
  Context context_;
  std::size_t depth_ = 0;
  std::size_t closure_count_ = 0;
};

}  // namespace

Result<Program> parse(std::string_view source, const ScriptLimits& limits) {
  if (!utf8::is_valid(source)) return error_at("Script is not valid UTF-8", Position{});
  return Parser(source, limits).parse_program();
}

}  // namespace tavrelo::variable::script
