#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/tokenizer/token_counter.h"
#include "services/assistant_chat/assistant_prompt.h"
#include "utils/utf8.h"

namespace tavrelo::assistant_chat {
namespace {

TEST(AssistantPrompt, FixedTextsHaveTheirLengthsAndEdges) {
  EXPECT_EQ(utf8::count_chars(kPersona), 4824u);
  EXPECT_EQ(utf8::count_chars(kKeywordPrefixPolicy), 419u);
  EXPECT_EQ(utf8::count_chars(kSnippetCreationContract), 1905u);
  EXPECT_TRUE(kPersona.starts_with("You are Tavrelo AI — an integrated assistant for the Tavrelo snippet manager.\n\n"));
  EXPECT_TRUE(kPersona.ends_with("$...$ for inline math and $$...$$ for block/display math."));
  EXPECT_TRUE(kKeywordPrefixPolicy.ends_with("`kmptrr` (for komputer)."));
  EXPECT_NE(kSnippetCreationContract.find("- Schema example:\n```json\n{\n  \"type\": \"snippet\",\n  \"name\": "
                                          "\"Format JSON\",\n"),
            std::string_view::npos);
  EXPECT_NE(kSnippetCreationContract.find("fixing common syntax errors}\"\n}\n```\n- `snippet` = "), std::string_view::npos);
}

TEST(AssistantPrompt, SamplingPreferencesAreClampedOrLeftOut) {
  struct Case {
    std::optional<std::string> stored;
    std::optional<float> temperature;
    std::optional<float> top_p;
  };
  const Case cases[] = {
      {"5", 2.0f, 1.0f},         {"-1", 0.0f, 0.0f},       {"0.35", 0.35f, 0.35f}, {"abc", {}, {}},
      {std::nullopt, {}, {}},    {"", {}, {}},             {" 0.5", {}, {}},       {"0.5x", {}, {}},
      {"NaN", {}, {}},           {"+1.5", 1.5f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<missing>"));
    EXPECT_EQ(parse_temperature(c.stored), c.temperature);
    EXPECT_EQ(parse_top_p(c.stored), c.top_p);
  }
}

TEST(AssistantPrompt, CustomPromptOnlyWhenSwitchedOnAndNotEmpty) {
  EXPECT_EQ(choose_persona(std::string("true"), std::string("Be a pirate.")), "Be a pirate.");
  EXPECT_EQ(choose_persona(std::string("true"), std::string("")), kPersona);
  EXPECT_EQ(choose_persona(std::string("TRUE"), std::string("Be a pirate.")), kPersona);
  EXPECT_EQ(choose_persona(std::nullopt, std::string("Be a pirate.")), kPersona);
}

TEST(AssistantPrompt, EmptyListsReadNoneAndLinesKeepTheirForms) {
  const auto empty = assemble_system_prompt({"P", "HUB", "", "", "", "", ""});
  EXPECT_TRUE(empty.ends_with("HUB\n\nToday's Tasks:\nNone\n\nUser's projects:\nNone\n\nUser's existing groups:\nNone"
                              "\n\nUser's existing relevant snippets:\nNone"));
  EXPECT_TRUE(empty.starts_with(std::string("P\n\n") + std::string(kKeywordPrefixPolicy) + "\n\n" +
                                std::string(kSnippetCreationContract) + "\n\nHUB"));

  const auto tasks = task_lines({{"Pay rent", 1}, {"Call mum", 4}});
  const auto projects = project_lines({{"p1", "Home"}});
  const auto groups = group_lines({"Work", "Email"});
  const auto snippets = snippet_lines({{"emll", "hello@example.com", "Email"}});
  EXPECT_EQ(tasks, "- [ ] Pay rent (Priority: P1)\n- [ ] Call mum (Priority: P4)");
  EXPECT_EQ(projects, "- Home (ID: p1)");
  EXPECT_EQ(groups, "- Work\n- Email");
  EXPECT_EQ(snippets, "- Keyword: `emll` → \"hello@example.com\" (Email)");
  const auto full = assemble_system_prompt({"P", "HUB", tasks, projects, groups, snippets, "GROUNDING"});
  EXPECT_TRUE(full.ends_with("User's existing relevant snippets:\n" + snippets + "\n\nGROUNDING"));
}

TEST(AssistantPrompt, LongPromptIsCutTo3500Tokens) {
  std::string hub;
  for (int i = 0; i < 5000; ++i) hub += " a";
  const auto prompt = assemble_system_prompt({kPersona, hub, "", "", "", "", ""});
  EXPECT_LE(tokenizer::count_tokens(prompt).value(), kSystemPromptTokenLimit);
  EXPECT_GT(tokenizer::count_tokens(prompt).value(), kSystemPromptTokenLimit - 10);
  EXPECT_TRUE(prompt.starts_with(kPersona));
}

}  // namespace
}  // namespace tavrelo::assistant_chat
