#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "variable/script/position.h"

namespace tavrelo::variable::script {

enum class TokenKind {
  // Literals and names
  Integer, Float, String, Char, Interpolated, Identifier,
  // Keywords
  Let, Const, If, Else, While, Loop, Do, Until, For, In, Break, Continue, Return, Fn, True, False,
  Switch, Throw, Try, Catch, This,
  // Brackets and separators
  LeftParen, RightParen, LeftBrace, RightBrace, LeftBracket, RightBracket, MapStart,
  Comma, Semicolon, Colon, Dot, DotDot, DotDotEqual, FatArrow, Underscore,
  // Operators
  Plus, Minus, Star, Slash, Percent, StarStar, ShiftLeft, ShiftRight, Ampersand, Pipe, Caret,
  AmpAmp, PipePipe, Bang, QuestionQuestion,
  Equal, EqualEqual, BangEqual, Less, LessEqual, Greater, GreaterEqual,
  PlusEqual, MinusEqual, StarEqual, SlashEqual, PercentEqual, StarStarEqual, ShiftLeftEqual,
  ShiftRightEqual, AmpersandEqual, PipeEqual, CaretEqual,
  End,
  Invalid,  // text that could not be read; the parser reports the lexer's error on reaching it
};

// One piece of a back-tick string: literal text, or the source of an embedded `${...}`.
struct InterpolationPart {
  bool is_expression = false;
  std::string text;
  Position position;
};

struct Token {
  TokenKind kind = TokenKind::End;
  Position position;
  std::string text;  // names, string contents, and the spelling shown in messages
  std::int64_t integer = 0;
  double number = 0.0;
  char32_t character = 0;
  std::vector<InterpolationPart> parts;
};

}  // namespace tavrelo::variable::script
