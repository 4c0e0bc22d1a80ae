#include "variable/template/entry_checks.h"

#include <gtest/gtest.h>

namespace tavrelo::variable {
namespace {

TEST(EntryChecks, ReportsTheFirstFailingCheck) {
  struct Case {
    std::string text;
    std::string error;  // empty: accepted
  };
  std::string with_nul_and_too_long(kMaxTemplateBytes + 5, 'a');
  with_nul_and_too_long[10] = '\0';
  const Case cases[] = {
      {std::string(kMaxTemplateBytes, 'a'), ""},
      {std::string(kMaxTemplateBytes + 1, 'a'), "Input exceeds maximum length of 1000000 bytes"},
      {with_nul_and_too_long, "Input contains invalid null byte"},
      {std::string("ok\0", 3), "Input contains invalid null byte"},
      {"bad \xC3\x28 byte", "Input is not valid UTF-8"},
      {"caf\xC3\xA9 #{date}", ""},
  };
  for (const Case& c : cases) {
    Status status = check_template_input(c.text);
    if (c.error.empty())
      EXPECT_TRUE(status.ok()) << c.text.substr(0, 20);
    else
      EXPECT_EQ(status.ok() ? "" : status.error_text(), c.error);
  }
}

TEST(MarkupStripping, RemovesTagsOnlyInsideVariables) {
  const std::pair<std::string, std::string> cases[] = {
      {"x <b>y</b> #{date:<i>YYYY</i>}", "x <b>y</b> #{date:YYYY}"},
      {"#{date:<b>YYYY</b>} <p>", "#{date:YYYY} <p>"},
      {"a > b #{x:1>2}", "a > b #{x:1>2}"},
      {"# { not a variable <b>", "# { not a variable <b>"},
      // An unclosed tag ends with its variable instead of eating into the next one.
      {"#{a:<b}#{date:YYYY} <i>", "#{a:}#{date:YYYY} <i>"},
      {"#{a:<b} tail", "#{a:} tail"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(strip_variable_markup(input), expected) << input;
}

}  // namespace
}  // namespace tavrelo::variable
