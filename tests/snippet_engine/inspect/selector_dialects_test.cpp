#include "snippet_engine/inspect/selector/selector_dialects.h"

#include <gtest/gtest.h>

namespace tavrelo::inspect {
namespace {

struct DialectCase {
  std::string input;
  std::string css;
};

void expect_conversions(const std::vector<DialectCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(to_css_selector(c.input), c.css);
  }
}

TEST(SelectorDialects, ScriptQueryAndConsoleForms) {
  expect_conversions({
      {"document.querySelector('.price')", ".price"},
      {"document.querySelectorAll(\"div > p\")", "div > p"},
      {"  document.querySelector(  '#a'  )  ", "#a"},
      {"$('.price')", ".price"},
      {"$$(\".price\")", ".price"},
      {"document.querySelector(.price)", "document.querySelector(.price)"},
      {"$('.price\")", "$('.price\")"},
      {"$(')", "$(')"},
      {"$('a\\|b')", "a|b"},
  });
}

TEST(SelectorDialects, PastedElement) {
  expect_conversions({
      {"<span class='a b' data-x='1'>", "span[data-x=\"1\"].a.b"},
      {"<div id='total' class='x'>", "#total"},
      {"<a href='/x' style='color:red' title='say \"hi\"'>text</a>",
       "a[href=\"/x\"][title=\"say \\\"hi\\\"\"]"},
      {"<td class='  cell  '>1</td>", "td.cell"},
      {"$('<p id=\"q\">')", "#q"},
      {"<body>", "<body>"},
      {"<html><body class='x'></body></html>", "<html><body class='x'></body></html>"},
  });
}

TEST(SelectorDialects, XPathSubset) {
  expect_conversions({
      {"/html/body/div[2]/p", "html > body > div:nth-of-type(2) > p"},
      {"//*[@id='main']//span", "#main span"},
      {"//div[@class='item'][3]", "div[class=\"item\"]:nth-of-type(3)"},
      {"*[@id=\"x\"]/a", "#x > a"},
      {"//ul/li[@data-k='v']", "ul > li[data-k=\"v\"]"},
      {"//a[@title='x\\|y']", "a[title=\"x|y\"]"},
  });
}

TEST(SelectorDialects, PlainCssIsTrimmedAndUnescaped) {
  expect_conversions({
      {"  .price  ", ".price"},
      {"a\\|b", "a|b"},
      {"div > p", "div > p"},
  });
}

}  // namespace
}  // namespace tavrelo::inspect
