// Expressions: operators by precedence, postfixes, literals, interpolation and closures.
#include <optional>

#include "variable/script/parser_state.h"

namespace tavrelo::variable::script::parsing {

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

}  // namespace

Result<ExprPtr> Parser::parse_expression(int min_precedence) {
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

Result<ExprPtr> Parser::parse_unary() {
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

Result<std::vector<ExprPtr>> Parser::parse_arguments() {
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

Result<ExprPtr> Parser::parse_postfix() {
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

Result<ExprPtr> Parser::parse_primary() {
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

Result<ExprPtr> Parser::parse_name() {
  const Token& name = advance();
  if (!check(TokenKind::LeftParen)) return make_expr(name.position, node::Variable{name.text});
  TAVRELO_ASSIGN_OR_RETURN(auto args, parse_arguments());
  return make_expr(name.position, node::Call{name.text, std::move(args)});
}

Result<ExprPtr> Parser::parse_parenthesised() {
  const Position position = advance().position;
  if (match(TokenKind::RightParen)) return make_expr(position, node::Literal{Value()});
  TAVRELO_ASSIGN_OR_RETURN(auto inner, parse_expression());
  TAVRELO_TRY(expect(TokenKind::RightParen, ")"));
  return inner;
}

Result<ExprPtr> Parser::parse_array() {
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

Result<ExprPtr> Parser::parse_map() {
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

Result<ExprPtr> Parser::parse_interpolation() {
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
Result<ExprPtr> Parser::parse_embedded(const InterpolationPart& part) {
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

// `|a, b| body` becomes a function of the program; closures see only their parameters.
Result<ExprPtr> Parser::parse_closure() {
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

}  // namespace tavrelo::variable::script::parsing
