#include "snippet_engine/inspect/inspect_variable.h"

#include <gtest/gtest.h>

namespace tavrelo::inspect {
namespace {

struct AcceptedCase {
  std::string text;
  std::string url;
  std::optional<std::string> selector;
};

TEST(InspectVariableScan, AcceptedVariablesSplitUrlAndSelector) {
  const AcceptedCase cases[] = {
      {"#{inspect:https://host/page}", "https://host/page", std::nullopt},
      {"#{inspect:https://host/page|   }", "https://host/page", std::nullopt},
      {"#{inspect:https://host/a\\|b|td}", "https://host/a\\|b", "td"},
      {"#{inspect:https://host|a\\|b}", "https://host", "a|b"},
      {"#{inspect:https://host|div > p}", "https://host", "div > p"},
      {"#{inspect:  https://host \u00A0| h1 }", "https://host", "h1"},
      {"#{inspect:https://|p}", "https://", "p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_inspect_variables("before " + c.text + " after");
    ASSERT_EQ(parsed.accepted.size(), 1u);
    EXPECT_TRUE(parsed.refused.empty());
    EXPECT_EQ(parsed.accepted[0].raw, c.text);
    EXPECT_EQ(parsed.accepted[0].url, c.url);
    EXPECT_EQ(parsed.accepted[0].selector, c.selector);
  }
}

TEST(InspectVariableScan, RefusedVariablesCarryTheirReason) {
  const std::pair<std::string, RefusalReason> cases[] = {
      {"#{inspect:|h1}", RefusalReason::NotHttps},
      {"#{inspect:http://host|h1}", RefusalReason::PlainHttp},
      {"#{inspect:HTTPS://host|h1}", RefusalReason::NotHttps},
      {"#{inspect:ftp://host|h1}", RefusalReason::NotHttps},
      {"#{inspect:host/page}", RefusalReason::NotHttps},
      {"#{inspect:https:/|p}", RefusalReason::NotHttps},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    const auto parsed = parse_inspect_variables(text);
    EXPECT_TRUE(parsed.accepted.empty());
    ASSERT_EQ(parsed.refused.size(), 1u);
    EXPECT_EQ(parsed.refused[0], (RefusedInspectVariable{text, reason}));
  }
  EXPECT_EQ(refusal_text(RefusalReason::PlainHttp), "[Inspect: HTTPS required]");
  EXPECT_EQ(refusal_text(RefusalReason::NotHttps), "[Inspect: Invalid URL]");
  EXPECT_EQ(refusal_text(RefusalReason::NestedVariable), "[Inspect: Invalid URL]");
}

TEST(InspectVariableScan, NestedVariableEndsAtFirstBraceAndIsRefused) {
  const auto parsed = parse_inspect_variables("#{inspect:https://host/#{x}|p}");
  EXPECT_TRUE(parsed.accepted.empty());
  ASSERT_EQ(parsed.refused.size(), 1u);
  EXPECT_EQ(parsed.refused[0].raw, "#{inspect:https://host/#{x}");
  EXPECT_EQ(parsed.refused[0].reason, RefusalReason::NestedVariable);
}

TEST(InspectVariableScan, KeepsOrderOfAppearanceInBothLists) {
  const auto parsed = parse_inspect_variables(
      "#{inspect:https://a|x} #{inspect:http://b} #{inspect:https://c} #{inspect:ftp://d}");
  ASSERT_EQ(parsed.accepted.size(), 2u);
  EXPECT_EQ(parsed.accepted[0].url, "https://a");
  EXPECT_EQ(parsed.accepted[1].url, "https://c");
  ASSERT_EQ(parsed.refused.size(), 2u);
  EXPECT_EQ(parsed.refused[0].reason, RefusalReason::PlainHttp);
  EXPECT_EQ(parsed.refused[1].reason, RefusalReason::NotHttps);
}

TEST(InspectVariableScan, DetectsPresence) {
  EXPECT_TRUE(has_inspect_variable("x #{inspect:anything} y"));
  EXPECT_FALSE(has_inspect_variable("#{inspect:}"));
  EXPECT_FALSE(has_inspect_variable("#{date} inspect:https://host"));
}

TEST(LiteralText, EscapesPlaceholdersAndDropsNul) {
  const std::string text = std::string("a#{date}b") + '\0' + "c#" + '\0' + "{x}";
  EXPECT_EQ(as_literal_text(text), "a\u200BLITERAL_HASH\u200Bdate}bc\u200BLITERAL_HASH\u200Bx}");
  EXPECT_EQ(as_literal_text("plain # { text"), "plain # { text");
}

}  // namespace
}  // namespace tavrelo::inspect
