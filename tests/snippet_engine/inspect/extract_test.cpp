#include "snippet_engine/inspect/extract.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace tavrelo::inspect {
namespace {

// Every element carries a data-n so that a test can tell which one was matched.
constexpr const char* kPage = R"(<!DOCTYPE html>
<html><head><title>Shop</title><style>.x{}</style></head>
<body>
  <div id="main" class="wrap  big">
    <h1 data-n="h1">  Heading  </h1>
    <p data-n="p1" class="price">10 EUR</p>
    <p data-n="p2" class="price sale" lang="en-GB">20 EUR</p>
    <span data-n="s1" title="it's &quot;q&quot;">quoted</span>
    <p data-n="p3">third</p>
    <p data-n="p4"></p>
  </div>
  <ul><li data-n="li1">one</li><li data-n="li2">two</li><li data-n="li3">three</li><li data-n="li4">four</li></ul>
  <a data-n="a1" href="https://example.org/file.pdf">link</a>
  <input data-n="i1" type="checkbox" checked disabled>
  <section data-n="sec"><em data-n="em">em</em>text<script>var s = "script text";</script></section>
  <div data-n="ws">   
  </div>
</body></html>)";

std::string matched_text(std::string_view selector) {
  const auto result = extract_inspect_content(kPage, selector);
  if (!result.ok()) return extract_error_text(result.error());
  return result.text();
}

TEST(ExtractInspectContent, CssSelectorsMatchTheFirstElementInDocumentOrder) {
  const std::pair<std::string, std::string> cases[] = {
      {"h1", "Heading"},
      {".price", "10 EUR"},
      {"p.price.sale", "20 EUR"},
      {"#main > p:nth-of-type(3)", "third"},
      {"div#main.wrap.big h1", "Heading"},
      {"H1", "Heading"},
      {"p + span", "quoted"},
      {"h1 ~ p:not(.price)", "third"},
      {"li:nth-child(2n+1):not(:first-child)", "three"},
      {"li:nth-child(even)", "two"},
      {"li:nth-last-child(1)", "four"},
      {"li:last-of-type", "four"},
      {"li:nth-child(-n+2):last-child, li:first-child", "one"},
      {"ul li:only-child, p:empty ~ *, #main p:nth-child(3)", "20 EUR"},
      {"[lang|=en]", "20 EUR"},
      {"[class~=sale]", "20 EUR"},
      {"a[href^='https://'][href$=\".pdf\"][href*=example]", "link"},
      {"span[title=\"it's \\\"q\\\"\"]", "quoted"},
      {"input:checked:disabled, a", "link"},
      {"section", "emtextvar s = \"script text\";"},
      {"title", "Shop"},
      {":root > body > ul > li:first-child", "one"},
      {"#\\6d ain > h1", "Heading"},
      {"article, main, #main", "Heading  \n    10 EUR"},
  };
  for (const auto& [selector, expected] : cases) {
    SCOPED_TRACE(selector);
    EXPECT_EQ(matched_text(selector).substr(0, expected.size()), expected);
  }
}

TEST(ExtractInspectContent, EveryDialectReachesTheSameElement) {
  for (const char* selector : {"document.querySelector('.price')", "$$('.price')", ".price", "$(\".price\")",
                               "<p class='price'>", "//p[@class='price']", "/html/body/div/p[1]"}) {
    SCOPED_TRACE(selector);
    EXPECT_EQ(matched_text(selector), "10 EUR");
  }
}

TEST(ExtractInspectContent, InvalidSelectorsNameTheFaultyToken) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "[Inspect: Invalid CSS selector]  (empty selector)"},
      {"document.querySelector(.price)", "[Inspect: Invalid CSS selector]  (unexpected token: '(')"},
      {"<body>", "[Inspect: Invalid CSS selector]  (unexpected token: '<')"},
      {"p:hover", "[Inspect: Invalid CSS selector]  (unsupported pseudo-class: ':hover')"},
      {"p::before", "[Inspect: Invalid CSS selector]  (unsupported pseudo-element: ':')"},
      {"div >", "[Inspect: Invalid CSS selector]  (empty selector)"},
      {"a[href", "[Inspect: Invalid CSS selector]  (unexpected token: end of input)"},
      {"#123", "[Inspect: Invalid CSS selector]  (expected identifier after '#', found '1')"},
      {"li:nth-child(x)", "[Inspect: Invalid CSS selector]  (invalid nth argument: 'x')"},
      {"a,,b", "[Inspect: Invalid CSS selector]  (unexpected token: ',')"},
      {"a|b", "[Inspect: Invalid CSS selector]  (unexpected token: '|')"},
  };
  for (const auto& [selector, expected] : cases) {
    SCOPED_TRACE(selector);
    EXPECT_EQ(matched_text(selector), expected);
  }
}

// These pass the CSS translation and fail only in the XPath compiler, whose complaints go to the
// log, never to standard error, and never with the selector in them. Until a log manager is
// published the log itself writes to standard error, so only its own lines may show up there.
// libxml2 keeps its error handlers per thread, the first thread to use it apart: both kinds are
// tried.
TEST(ExtractInspectContent, SelectorsTheXPathCompilerRejectsLeaveStandardErrorToTheLog) {
  const auto check = [](const std::string& selector) {
    ::testing::internal::CaptureStderr();
    const std::string answer = matched_text(selector);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, "[Inspect: Invalid CSS selector]  (selector could not be compiled)");
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(line.starts_with("[DEBUG] [tavrelo_lib::inspect::libxml] ")) << line;
      EXPECT_EQ(line.find(selector), std::string::npos) << line;
    }
  };
  for (const std::string selector : {"--", "\\1"}) {
    SCOPED_TRACE(selector);
    check(selector);
    std::thread worker(check, selector);
    worker.join();
  }
}

TEST(ExtractInspectContent, InvalidSelectorIsReportedEvenForUnparseablePages) {
  const auto result = extract_inspect_content("", "p[");
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(std::holds_alternative<InvalidSelector>(result.error()));
}

TEST(ExtractInspectContent, NoMatchAndEmptyTexts) {
  EXPECT_EQ(matched_text("table"), "[Inspect: No matching element found]");
  EXPECT_EQ(matched_text("[data-n=ws]"), "");
  EXPECT_EQ(extract_error_text(NoSelector{}), "[Inspect: No selector configured]");
  EXPECT_EQ(extract_error_text(extract_inspect_content("", "p").error()),
            "[Inspect: No matching element found]");
}

TEST(ExtractInspectContent, BareTableRowsGetTheImpliedBodyBrowsersShow) {
  const std::string page =
      "<table id=t><caption>c</caption><tr><td>a</td></tr>\n<!-- x "
      "--><tr><td>b</td></tr><tfoot><tr><td>f</td></tr>"
      "</tfoot></table><table><tbody><tr><td>kept</td></tr></tbody></table>";
  const std::pair<std::string, std::string> cases[] = {
      {"table > tbody > tr:nth-of-type(2) > td", "b"},
      {"/html/body/table/tbody/tr[2]/td", "b"},
      {"#t > tbody:first-of-type > tr > td", "a"},
      {"#t > tfoot > tr > td", "f"},
      {"tbody > tbody, #t > tr", "[Inspect: No matching element found]"},
      {"table:nth-of-type(2) > tbody:only-of-type td", "kept"},
  };
  for (const auto& [selector, expected] : cases) {
    SCOPED_TRACE(selector);
    const auto result = extract_inspect_content(page, selector);
    EXPECT_EQ(result.ok() ? result.text() : extract_error_text(result.error()), expected);
  }
  // Tag names are matched in any case, rows written in capitals included.
  const auto upper =
      extract_inspect_content("<TABLE><Tr><TD>upper</TD></tR></TABLE>", "table > tbody > tr > td");
  ASSERT_TRUE(upper.ok());
  EXPECT_EQ(upper.text(), "upper");
}

TEST(ExtractInspectContent, CapsTextAtTenThousandCharacters) {
  const std::string body = "<p>" + std::string(9'999, 'a') + "\u00e9\u00e9</p>";
  const auto result = extract_inspect_content(body, "p");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.text(), std::string(9'999, 'a') + "\u00e9");
}

TEST(ExtractInspectContent, MalformedMarkupStillYieldsText) {
  const auto result = extract_inspect_content("<div><p class=x>one<p>two</div></span><b>bold", "p.x");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.text(), "one");
}

}  // namespace
}  // namespace tavrelo::inspect
