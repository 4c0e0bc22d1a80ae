#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "utils/regex.h"

namespace tavrelo::log {

// The second line of defence only: callers never pass typed text, clipboard or snippet content,
// secrets or tokens to the log in the first place.
struct Redaction {
  Regex::Pointer pattern;
  std::string replacement;  // "$1" stands for the first capture group
};

using RedactionList = std::vector<Redaction>;

// The fixed list of secret shapes, in the order they are applied; compiled once. A pattern that
// fails to compile is left out.
RedactionList build_redaction_list();

// `text` after every rule of `redactions`, in order; each rule works on the previous one's output.
std::string redact_log_message(const RedactionList& redactions, std::string_view text);

}  // namespace tavrelo::log
