#pragma once

#include <string>
#include <string_view>

namespace tavrelo::snippets {

// Drops markup tags inside variables ('#{date:<b>YYYY</b>}' -> '#{date:YYYY}'); text outside
// variables is never changed. A tag left open inside one variable ends with that variable. The
// template evaluator reads every text it expands this way first.
std::string strip_variable_markup(std::string_view text);

// Whether a snippet's text can reach the evaluator's script or inspect pass: a "#{script:" or
// "#{inspect:" in the text as written, as the evaluator reads it after markup stripping, or once
// the other variables in it are taken out (the passes before those two replace variables, with
// nothing for a later caret or an empty value, with a "#" for a choice or password that may end
// so); a variable inside another's name and an opening inside a random choice count too.
bool reaches_executable_variable(std::string_view text);

}  // namespace tavrelo::snippets
