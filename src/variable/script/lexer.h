#pragma once

#include <string_view>

#include "utils/result.h"
#include "variable/script/token.h"

namespace tavrelo::variable::script {

// Reads script source (valid UTF-8) one token at a time, so that a long script never holds all
// its tokens at once; End tokens follow the last one. `start` is where `source` begins in the
// whole script (embedded `${...}` expressions are read by a lexer of their own).
class Lexer {
 public:
  explicit Lexer(std::string_view source, Position start = {});
  Result<Token> next();

 private:
  std::string_view source_;
  std::size_t offset_ = 0;
  Position position_;
};

}  // namespace tavrelo::variable::script
