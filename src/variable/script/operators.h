#pragma once

#include <compare>
#include <optional>
#include <string_view>

#include "utils/result.h"
#include "variable/script/ast.h"
#include "variable/script/value.h"

// The language's operators on values. Failures are plain messages; the interpreter adds
// where in the script they happened.
namespace tavrelo::variable::script {

Result<Value> apply_unary(UnaryOp op, const Value& operand);
Result<Value> apply_binary(BinaryOp op, const Value& left, const Value& right);

// `target op= operand`. Appending to a string or an array changes it in place, so that a loop
// building a long text does not copy it at every step.
Status apply_compound(BinaryOp op, Value& target, const Value& operand);

// Ordering for `<`, `sort` and friends: numbers, strings, characters and booleans; nothing
// for values that have no order between them.
std::optional<std::partial_ordering> compare_values(const Value& left, const Value& right);

std::string_view operator_spelling(BinaryOp op);

}  // namespace tavrelo::variable::script
