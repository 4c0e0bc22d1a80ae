#include "variable/script/parser.h"

#include <algorithm>
#include <optional>

#include "variable/script/parser_state.h"
#include "variable/script/utf8.h"

namespace tavrelo::variable::script {

namespace parsing {

namespace {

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

}  // namespace

bool ends_with_block(const Expr& expr) {
  return std::holds_alternative<node::BlockExpr>(expr.node) || std::holds_alternative<node::If>(expr.node) ||
         std::holds_alternative<node::While>(expr.node) || std::holds_alternative<node::Loop>(expr.node) ||
         std::holds_alternative<node::For>(expr.node) || std::holds_alternative<node::Switch>(expr.node) ||
         std::holds_alternative<node::TryCatch>(expr.node);
}

Parser::Parser(std::string_view source, const ScriptLimits& limits) : lexer_(source), limits_(limits) { fetch(); }

// ---- Tokens -----------------------------------------------------------------------------------

void Parser::fetch() {
  auto next = lexer_.next();
  if (next) {
    current_ = std::move(*next);
  } else {
    lex_error_ = next.error();
    current_ = Token{TokenKind::Invalid, current_.position, {}, 0, 0.0, 0, {}};
  }
}

Token Parser::advance() {
  if (current_.kind == TokenKind::End || current_.kind == TokenKind::Invalid) return current_;
  Token consumed = std::move(current_);
  fetch();
  return consumed;
}

bool Parser::match(TokenKind kind) {
  if (!check(kind)) return false;
  advance();
  return true;
}

Error Parser::unexpected(const std::string& expected) const {
  if (current_.kind == TokenKind::Invalid) return lex_error_;
  const std::string found = check(TokenKind::End) ? "the end of the script" : "'" + current_.text + "'";
  return error_at("Expected " + expected + " but found " + found, current_.position);
}

Status Parser::expect(TokenKind kind, const std::string& spelling) {
  if (!match(kind)) return unexpected("'" + spelling + "'");
  return {};
}

Result<std::string> Parser::expect_name(const std::string& what) {
  if (!check(TokenKind::Identifier)) return unexpected(what);
  return advance().text;
}

Status Parser::check_chain(std::size_t links) const {
  const std::size_t limit = context_.in_function ? limits_.max_function_expression_depth : limits_.max_expression_depth;
  if (depth_ + links > limit) return error_at("Expression is nested too deeply", current_.position);
  return {};
}

// ---- Statements -------------------------------------------------------------------------------

Result<Program> Parser::parse_program() {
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

Status Parser::parse_function() {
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
Result<StmtPtr> Parser::parse_statement() {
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
        if (!is_place(*expr)) return error_at("Cannot assign to this expression", peek().position);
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

Result<StmtPtr> Parser::parse_let() {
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

bool Parser::statement_ends() const {
  return check(TokenKind::Semicolon) || check(TokenKind::RightBrace) || check(TokenKind::End);
}

Result<StmtPtr> Parser::parse_loop_jump() {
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

Result<StmtPtr> Parser::parse_return_or_throw() {
  const Token& keyword = advance();
  ExprPtr value;
  if (!statement_ends()) {
    TAVRELO_ASSIGN_OR_RETURN(value, parse_expression());
  }
  if (keyword.kind == TokenKind::Return) return make_stmt(keyword.position, node::Return{std::move(value)});
  return make_stmt(keyword.position, node::Throw{std::move(value)});
}

Result<Block> Parser::parse_block() {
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

Result<Block> Parser::parse_loop_body() {
  ++context_.loop_depth;
  auto body = parse_block();
  --context_.loop_depth;
  return body;
}

}  // namespace parsing

Result<Program> parse(std::string_view source, const ScriptLimits& limits) {
  if (!utf8::is_valid(source)) return error_at("Script is not valid UTF-8", Position{});
  return parsing::Parser(source, limits).parse_program();
}

}  // namespace tavrelo::variable::script
