#include "variable/input/input_variables.h"

#include <gtest/gtest.h>

#include "variable/input/literal_hash.h"

namespace tavrelo::variable {
namespace {

TEST(InputVariables, CollectsDistinctLabelsWithTheFirstDefault) {
  struct Case {
    std::string text;
    std::vector<InputField> fields;
  };
  const Case cases[] = {
      {"Dear #{input:Name}, see you #{input:Day|Monday}. Bye #{input:Name}",
       {{"Name", std::nullopt}, {"Day", "Monday"}}},
      {"#{input:} #{input: |x}", {{"Value", std::nullopt}}},
      {"#{input:Size|a|b}", {{"Size", "a|b"}}},
      {"#{input: Size | L }", {{"Size", "L"}}},
      {"#{input:\u00A0Size\u3000|\u2003L}", {{"Size", "L"}}},
      {"#{input:Name} #{input:name}", {{"Name", std::nullopt}, {"name", std::nullopt}}},
      {"\\#{input:Name} and #{input:Age}", {{"Age", std::nullopt}}},
      {"\\#{input:Name}", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collect_input_fields(c.text), c.fields) << c.text;
    EXPECT_EQ(has_unescaped_input_variable(c.text), !c.fields.empty()) << c.text;
  }
  EXPECT_TRUE(has_unescaped_input_variable("#{input:x}"));
}

TEST(InputVariables, SubstitutesAnswersLiterallyAndUnescapesEscapedVariables) {
  const std::string text =
      "\\#{input:Name} and #{input:Age} / #{input:Note|d} #{input:Note} #{input:Missing}";
  const std::vector<InputField> fields = {{"Age", std::nullopt}, {"Note", "d"}, {"Missing", std::nullopt}};
  std::string result = substitute_input_values(text, fields, {"42", "#{date}"});
  EXPECT_EQ(result.find("#{date}"), std::string::npos)
      << "an answer must not reach the evaluator as a variable";
  restore_literal_hashes(result);
  EXPECT_EQ(result, "#{input:Name} and 42 / #{date} #{date} #{input:Missing}");
  EXPECT_EQ(substitute_input_values("#{input:Day|Mon}", {{"Day", "Mon"}}, {""}), "");
}

TEST(LiteralHash, EscapingRemovesNulAndEveryVariableOpening) {
  const std::string value = std::string("a#{b} #", 7) + '\0' + "{c}" + '\0';
  const std::string escaped = escape_outside_value(value);
  EXPECT_EQ(escaped.find("#{"), std::string::npos);
  EXPECT_EQ(escaped.find('\0'), std::string::npos);
  std::string restored = escaped;
  restore_literal_hashes(restored);
  EXPECT_EQ(restored, "a#{b} #{c}");
}

}  // namespace
}  // namespace tavrelo::variable
