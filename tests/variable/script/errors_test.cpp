#include <gtest/gtest.h>

#include "script_test_support.h"

namespace tavrelo::variable::script::tests {
namespace {

class Errors : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Errors, FailWithMessage) {
  auto run = run_with(GetParam().source);
  ASSERT_FALSE(run.ok()) << "gave: " << run->text;
  EXPECT_NE(run.error_text().find(GetParam().expected), std::string::npos) << run.error_text();
}

INSTANTIATE_TEST_SUITE_P(Compile, Errors, ::testing::Values(
    ScriptCase{"1 +", "Expected an expression but found the end of the script (line 1, position 4)"},
    ScriptCase{"let x = 1;\nlet y = ;", "Expected an expression but found ';' (line 2, position 9)"},
    ScriptCase{"let = 5", "Expected a variable name but found '='"},
    ScriptCase{"let x = 1 let y = 2", "Expected ';' to end the statement but found 'let' (line 1, position 11)"},
    ScriptCase{"const C;", "Expected '=' after the constant's name"},
    ScriptCase{"\"abc", "Unterminated string (line 1, position 1)"},
    ScriptCase{"\"ab\ncd\"", "Unterminated string"},
    ScriptCase{"'ab'", "Invalid character literal"},
    ScriptCase{"\"\\q\"", "Invalid escape sequence '\\q'"},
    ScriptCase{"\"\\u{110000}\"", "Invalid Unicode character in escape sequence"},
    ScriptCase{"1 @ 2", "Unexpected character '@' (line 1, position 3)"},
    ScriptCase{"/* never closed", "Unterminated block comment"},
    ScriptCase{"99999999999999999999", "Integer literal is too large: 99999999999999999999"},
    ScriptCase{"break;", "break can only be used inside a loop"},
    ScriptCase{"loop { let f = || { continue; }; }", "continue can only be used inside a loop"},
    ScriptCase{"while true { fn f() {} }", "Functions can only be defined at global level"},
    ScriptCase{"fn f(a, a) {}", "Duplicate parameter 'a'"},
    ScriptCase{"fn f() {} fn f() {}", "Function 'f' with 0 parameters is already defined"},
    ScriptCase{"1 = 2;", "Cannot assign to this expression"},
    ScriptCase{"f() = 2;", "Cannot assign to this expression"},
    ScriptCase{"let a = [1, 2", "Expected ']' but found the end of the script"},
    ScriptCase{"#{a: 1, a: 2}", "Duplicate property 'a'"},
    ScriptCase{"`a ${1 +}`", "Expected an expression"},
    ScriptCase{"`a ${1 2}`", "Expected '}' to end the embedded expression but found '2' (line 1, position 8)"},
    ScriptCase{"`open ${1", "Unterminated interpolation in string"},
    ScriptCase{"do { } 5", "Expected 'while' or 'until' after the do block"},
    ScriptCase{"try { } 5", "Expected 'catch'"},
    ScriptCase{"if x { 1 } else 2", "Expected '{'"},
    ScriptCase{std::string("\"\xff\""), "Script is not valid UTF-8"}));

INSTANTIATE_TEST_SUITE_P(Runtime, Errors, ::testing::Values(
    ScriptCase{"x + 1", "Variable not found: x (line 1, position 1)"},
    ScriptCase{"let a = 1;\nlet b = a / 0;", "Division by zero: 1 / 0 (line 2, position 11)"},
    ScriptCase{"foo(1, \"a\")", "Function not found: foo(i64, string) (line 1, position 1)"},
    ScriptCase{"\"abc\".sub_string(\"x\")", "Function not found: sub_string(string, string)"},
    ScriptCase{"9223372036854775807 + 1", "Arithmetic overflow: 9223372036854775807 + 1"},
    ScriptCase{"-9223372036854775807 - 2", "Arithmetic overflow"},
    ScriptCase{"4611686018427387904 * 2", "Arithmetic overflow"},
    ScriptCase{"let m = -9223372036854775807 - 1; m / -1", "Arithmetic overflow"},
    ScriptCase{"let m = -9223372036854775807 - 1; -m", "Arithmetic overflow"},
    ScriptCase{"let m = -9223372036854775807 - 1; abs(m)", "Arithmetic overflow"},
    ScriptCase{"let x = 5; x += 9223372036854775807;", "Arithmetic overflow"},
    ScriptCase{"2 ** 64", "Arithmetic overflow: 2 ** 64"},
    ScriptCase{"1 % 0", "Division by zero: 1 % 0"},
    ScriptCase{"1.5 / 0", "Division by zero: 1.5 / 0.0"},
    ScriptCase{"2 ** -1", "Integer raised to a negative power: 2 ** -1"},
    ScriptCase{"1 << 64", "Shift amount out of range: 1 << 64"},
    ScriptCase{"true + 1", "Operator '+' cannot be applied to bool and i64"},
    ScriptCase{"[1] < [2]", "Operator '<' cannot be applied to array and array"},
    ScriptCase{"-\"a\"", "Operator '-' cannot be applied to string"},
    ScriptCase{"!1", "Operator '!' cannot be applied to i64"},
    ScriptCase{"if 1 { }", "A condition must be a bool, not i64"},
    ScriptCase{"while \"yes\" { }", "A condition must be a bool, not string"},
    ScriptCase{"1 && true", "Operator '&&' needs bool operands, not i64"},
    ScriptCase{"false || 1", "Operator '||' needs bool operands, not i64"},
    ScriptCase{"[1][5]", "Index 5 is out of bounds for an array of 1 elements"},
    ScriptCase{"[1][-2]", "Index -2 is out of bounds"},
    ScriptCase{"let a = [1]; a[1] = 2;", "Index 1 is out of bounds for an array of 1 elements"},
    ScriptCase{"\"ab\"[2]", "Index 2 is out of bounds for a string of 2 characters"},
    ScriptCase{"let s = \"ab\"; s[5] = 'x';", "Index 5 is out of bounds for a string of 2 characters"},
    ScriptCase{"5[0]", "Cannot index a value of type i64 with i64"},
    ScriptCase{"[1][\"a\"]", "Cannot index a value of type array with string"},
    ScriptCase{"const C = 1; C = 2;", "Cannot assign to constant 'C'"},
    ScriptCase{"const C = [1]; C[0] = 2;", "Cannot assign to constant 'C'"},
    ScriptCase{"const A = [1]; A.push(2);", "Cannot change constant 'A' with push"},
    ScriptCase{"let s = \"ab\"; s[0] = 1;", "Only a character can be assigned into a string, not i64"},
    ScriptCase{"let s = \"ab\"; s[0] += 'c';", "A character of a string can only be replaced with '='"},
    ScriptCase{"1.foo", "Property 'foo' is not available on i64"},
    ScriptCase{"let x = 5; x.y = 1;", "Cannot assign into a part of a value of type i64"},
    ScriptCase{"y = 1;", "Variable not found: y"},
    ScriptCase{"for x in 5 { }", "Cannot iterate over a value of type i64"},
    ScriptCase{"for x in #{a: 1} { }", "Cannot iterate over a value of type map"},
    ScriptCase{"parse_int(\"12a\")", "Cannot parse '12a' as an integer"},
    ScriptCase{"parse_int(\"9223372036854775808\")", "Cannot parse '9223372036854775808' as an integer"},
    ScriptCase{"parse_int(\"1\", 40)", "Radix must be between 2 and 36, not 40"},
    ScriptCase{"parse_float(\"x\")", "Cannot parse 'x' as a number"},
    ScriptCase{"range(0, 5, 0)", "The step of a range cannot be zero"},
    ScriptCase{"1..2.5", "A range needs integer bounds, not i64 and f64"},
    ScriptCase{"throw \"bad input\";", "Uncaught exception: bad input (line 1, position 1)"},
    ScriptCase{"this", "'this' is only available in a function called as a method"},
    ScriptCase{"fn f() { outer } let outer = 1; f()", "Variable not found: outer"},
    ScriptCase{"let y = 2; let f = |x| x + y; f.call(1)", "Variable not found: y"},
    ScriptCase{"let f = Fn(\"missing\"); f.call(1)", "Function not found: missing(i64)"},
    ScriptCase{"Fn(\"not a name\")", "Not a valid function name: 'not a name'"},
    ScriptCase{"[1, true].sort()", "Cannot sort an array that mixes i64 and bool"},
    ScriptCase{"[3, 1].sort(|a, b| true)", "The comparator given to sort must return an integer"},
    ScriptCase{"[1].filter(|x| 1)", "The function given to filter must return a bool, not i64"},
    ScriptCase{"[1].map(|x| x.nope())", "Function not found: nope(i64)"},
    ScriptCase{"999999999999.to_char()", "Not a valid character code: 999999999999"},
    ScriptCase{"1e300.to_int()", "Number out of the integer range: 1e300"},
    ScriptCase{"try { throw 1; } catch (e) { throw e + 1; }", "Uncaught exception: 2"}));

}  // namespace
}  // namespace tavrelo::variable::script::tests
