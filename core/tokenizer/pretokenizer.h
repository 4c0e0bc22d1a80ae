#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <functional>
#include <memory>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::tokenizer {

// Splits text into the pieces that cl100k_base merges separately: contractions, words with
// one leading non-letter, digit groups of up to three, punctuation runs and white space.
// The compiled pattern is only read while matching, so one instance serves all threads.
class Pretokenizer {
 public:
  static Result<Pretokenizer> create();

  // Calls `on_piece` with each piece in order; together the pieces are exactly `text`, which
  // must be valid UTF-8. Fails only when the regular-expression engine does.
  Status split(std::string_view text, const std::function<void(std::string_view)>& on_piece) const;

 private:
  struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
  };
  using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

  explicit Pretokenizer(Code code) : code_(std::move(code)) {}

  Code code_;
};

}  // namespace tavrelo::tokenizer
