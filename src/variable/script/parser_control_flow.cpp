// Control flow: if, the loops, switch and try/catch.
#include "variable/script/parser_state.h"

namespace tavrelo::variable::script::parsing {

Result<ExprPtr> Parser::parse_if() {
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

Result<ExprPtr> Parser::parse_while() {
  const Position position = advance().position;
  TAVRELO_ASSIGN_OR_RETURN(auto condition, parse_expression());
  TAVRELO_ASSIGN_OR_RETURN(Block body, parse_loop_body());
  return make_expr(position, node::While{std::move(condition), std::move(body)});
}

Result<ExprPtr> Parser::parse_loop() {
  const Position position = advance().position;
  TAVRELO_ASSIGN_OR_RETURN(Block body, parse_loop_body());
  return make_expr(position, node::Loop{std::move(body)});
}

Result<ExprPtr> Parser::parse_do() {
  const Position position = advance().position;
  TAVRELO_ASSIGN_OR_RETURN(Block body, parse_loop_body());
  const bool until = check(TokenKind::Until);
  if (!match(TokenKind::While) && !match(TokenKind::Until)) return unexpected("'while' or 'until' after the do block");
  TAVRELO_ASSIGN_OR_RETURN(auto condition, parse_expression());
  return make_expr(position, node::DoLoop{std::move(body), std::move(condition), until});
}

Result<ExprPtr> Parser::parse_for() {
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

Result<ExprPtr> Parser::parse_switch() {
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

Result<node::SwitchArm> Parser::parse_switch_arm() {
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

Result<ExprPtr> Parser::parse_try() {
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

}  // namespace tavrelo::variable::script::parsing
