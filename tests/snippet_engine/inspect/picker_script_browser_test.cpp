// Runs the picker script in headless Chromium on a local fixture page and checks what it
// proposes and reports. Skipped when Chromium is not installed.
#include <gtest/gtest.h>

#include <fstream>

#include "snippet_engine/inspect/support/chromium.h"
#include "snippet_engine/inspect/picker/picker_script.h"
#include "support/temp_dir.h"
#include "utils/json.h"

namespace tavrelo::inspect {
namespace {

// The page: a recording bridge installed before the picker script (as the host would), the
// script injected twice (the guard must keep one picker), elements for each selector rule, and
// a driver that plays pointer events and writes what it saw as JSON into #result.
constexpr const char* kFixtureHead = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
window.__submitted = [];
window.__failNext = false;
window.__TAVRELO_PICKER_BRIDGE__ = {
  submit: function (selection) {
    if (window.__failNext) { window.__failNext = false; return Promise.reject(new Error('boom')); }
    window.__submitted.push(selection); return Promise.resolve(null);
  },
  close: function () { window.__closed = true; return Promise.resolve(null); }
};
</script><script>)";

constexpr const char* kFixtureBody = R"(</script></head><body>
<h1>Store</h1>
<div id="123">digits first</div>
<div id="total">42 EUR</div>
<div id="dup">a</div><span id="dup">b</span>
<p data-testid="price">9.99</p>
<button class="tavrelo-x btn hover:big primary">Buy</button>
<button class="btn">Other</button>
<section><ul><li>one</li><li>two</li></ul></section>
<a id="link" href="#navigated">link</a>
<pre id="result"></pre>
<script>
function over(element) { element.dispatchEvent(new MouseEvent('mouseover', { bubbles: true })); }
function click(element) { element.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true })); }
window.addEventListener('load', async function () {
  const root = document.getElementById('tavrelo-picker-root').shadowRoot;
  const part = (name) => root.querySelector('.' + name);
  const proposals = {};
  const cases = {
    id_digit: document.getElementById('123'),
    id: document.getElementById('total'),
    duplicate_id: document.querySelector('span#dup'),
    test_id: document.querySelector('[data-testid]'),
    heading: document.querySelector('h1'),
    classes: document.querySelector('button.primary'),
    path: document.querySelectorAll('li')[1]
  };
  for (const [name, element] of Object.entries(cases)) { over(element); proposals[name] = part('selector').textContent; }
  const out = { roots: document.querySelectorAll('#tavrelo-picker-root').length, proposals };

  over(document.getElementById('total'));
  out.preview = part('preview').textContent;
  out.insertDisabledBefore = part('insert').disabled;
  click(document.getElementById('link'));
  out.hashAfterClick = location.hash;
  out.status = part('status').textContent;
  out.pickAnotherHidden = part('pick-another').hidden;
  over(document.querySelector('h1'));
  out.selectorWhileLocked = part('selector').textContent;

  window.__failNext = true;
  part('insert').click();
  await new Promise((resolve) => setTimeout(resolve, 50));
  out.failedStatus = part('status').textContent;
  out.insertLabelAfterFailure = part('insert').textContent;
  out.insertEnabledAfterFailure = !part('insert').disabled;

  part('insert').click();
  await new Promise((resolve) => setTimeout(resolve, 50));
  out.submitted = window.__submitted;

  part('pick-another').click();
  out.statusAfterPickAnother = part('status').textContent;
  out.insertDisabledAfterPickAnother = part('insert').disabled;
  part('cancel').click();
  await new Promise((resolve) => setTimeout(resolve, 50));
  out.closed = window.__closed === true;
  document.getElementById('result').textContent = JSON.stringify(out);
});
</script></body></html>)";

TEST(PickerScriptInBrowser, ProposesSelectorsLocksAndReportsThroughTheBridge) {
  if (!tests::chromium_installed()) GTEST_SKIP() << "Chromium is not installed";
  tavrelo::testing::TempDir folder;
  const auto page = folder / "picker.html";
  const std::string script(picker_script());
  std::ofstream(page) << kFixtureHead << script << "</script><script>" << script << kFixtureBody;

  const Json result = tests::fixture_result(tests::dump_dom("file://" + page.string(), folder / "profile"));
  ASSERT_TRUE(result.is_object()) << "the fixture page produced no result";

  EXPECT_EQ(result["roots"], 1);
  const Json& proposals = result["proposals"];
  EXPECT_EQ(proposals["id_digit"], "div");  // never "#123"; first of its type needs no index
  EXPECT_EQ(proposals["id"], "#total");
  EXPECT_EQ(proposals["duplicate_id"], "#dup");  // not unique: the path step still uses the id
  EXPECT_EQ(proposals["test_id"], "[data-testid=\"price\"]");
  EXPECT_EQ(proposals["heading"], "h1");
  EXPECT_EQ(proposals["classes"], "button.btn.primary");
  EXPECT_EQ(proposals["path"], "section > ul > li:nth-of-type(2)");

  EXPECT_EQ(result["preview"], "\"42 EUR\"");
  EXPECT_EQ(result["insertDisabledBefore"], true);
  EXPECT_EQ(result["hashAfterClick"], "");
  EXPECT_EQ(result["status"], "\u2713 Element selected!");
  EXPECT_EQ(result["pickAnotherHidden"], false);
  EXPECT_EQ(result["selectorWhileLocked"], "#total");

  EXPECT_EQ(result["failedStatus"], "Failed to insert: boom");
  EXPECT_EQ(result["insertLabelAfterFailure"], "Insert into Snippet");
  EXPECT_EQ(result["insertEnabledAfterFailure"], true);

  ASSERT_EQ(result["submitted"].size(), 1u);
  EXPECT_EQ(result["submitted"][0]["selector"], "#total");
  EXPECT_EQ(result["submitted"][0]["content"], "42 EUR");
  EXPECT_EQ(result["submitted"][0]["url"].get<std::string>().rfind("file://", 0), 0u);

  EXPECT_EQ(result["statusAfterPickAnother"], "Hover over an element and click to select");
  EXPECT_EQ(result["insertDisabledAfterPickAnother"], true);
  EXPECT_EQ(result["closed"], true);
}

}  // namespace
}  // namespace tavrelo::inspect
