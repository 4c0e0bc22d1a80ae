#include <gtest/gtest.h>

#include <string>

#include "utils/base64.h"
#include "utils/sha256.h"
#include "webui/content_security_policy.h"
#include "webui/page_files.h"

namespace tavrelo::webui {
namespace {

// The boot document's inline script, found independently of the embedding tool: the text
// between the one bare "<script>" tag and its closing tag.
std::string_view bare_inline_script(std::string_view html) {
  std::size_t open = html.find("<script>");
  std::size_t close = html.find("</script>", open);
  if (open == std::string_view::npos || close == std::string_view::npos) return {};
  open += std::string_view("<script>").size();
  return html.substr(open, close - open);
}

std::string sha256_source(std::string_view text) {
  Sha256 sha;
  sha.update(text);
  Sha256::Digest digest = sha.finish();
  return "'sha256-" + base64_encode(std::span<const std::uint8_t>(digest)) + "'";
}

std::string_view directive(std::string_view policy, std::string_view name) {
  std::size_t at = policy.find(std::string(name) + " ");
  if (at == std::string_view::npos) return {};
  std::size_t end = policy.find(';', at);
  return policy.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

TEST(EmbeddedPages, HoldTheBootDocumentWithItsHeadInOrder) {
  const PageFile* boot = find_page_file("/index.html");
  ASSERT_NE(boot, nullptr);
  EXPECT_EQ(boot->content_type, "text/html; charset=utf-8");
  std::string_view html = boot->bytes;
  std::size_t title = html.find("<title>Tavrelo — Smart Text Expander</title>");
  std::size_t script = html.find("<script>");
  std::size_t entry = html.find("<script type=\"module\" crossorigin src=\"/assets/index-");
  std::size_t sheet = html.find("<link rel=\"stylesheet\" crossorigin href=\"/assets/index-");
  std::size_t root = html.find("<div id=\"root\"></div>");
  ASSERT_NE(title, std::string_view::npos);
  ASSERT_NE(script, std::string_view::npos);
  ASSERT_NE(entry, std::string_view::npos);
  ASSERT_NE(sheet, std::string_view::npos);
  ASSERT_NE(root, std::string_view::npos);
  EXPECT_LT(title, script);
  EXPECT_LT(script, entry);
  EXPECT_LT(entry, sheet);
  EXPECT_LT(sheet, root);
  EXPECT_NE(html.find("no-cache, no-store, must-revalidate"), std::string_view::npos);
}

TEST(EmbeddedPages, PolicyCarriesTheHashOfTheBootScript) {
  std::string_view script = bare_inline_script(boot_document().bytes);
  ASSERT_FALSE(script.empty());
  ASSERT_NE(script.find("tavrelo-theme"), std::string_view::npos);
  std::string_view script_src = directive(page_content_security_policy(), "script-src");
  EXPECT_NE(script_src.find(sha256_source(script)), std::string_view::npos) << script_src;
  EXPECT_EQ(script_src.find("'unsafe-inline'"), std::string_view::npos);
}

TEST(EmbeddedPages, PolicyCarriesTheHashOfEveryScriptModule) {
  std::string_view script_src = directive(page_content_security_policy(), "script-src");
  int modules = 0;
  for (const PageFile& file : page_files()) {
    if (!file.path.ends_with(".js")) continue;
    ++modules;
    EXPECT_EQ(file.content_type, "text/javascript; charset=utf-8") << file.path;
    EXPECT_NE(script_src.find(sha256_source(file.bytes)), std::string_view::npos) << file.path;
  }
  EXPECT_GT(modules, 1) << "the entry module and at least one view module";
}

TEST(EmbeddedPages, EveryAssetTheBootDocumentNamesIsEmbedded) {
  std::string_view html = boot_document().bytes;
  int named = 0;
  for (std::size_t at = html.find("=\"/assets/"); at != std::string_view::npos; at = html.find("=\"/assets/", at + 1)) {
    std::size_t start = at + 2;
    std::string_view path = html.substr(start, html.find('"', start) - start);
    EXPECT_NE(find_page_file(path), nullptr) << path;
    ++named;
  }
  EXPECT_EQ(named, 2) << "the entry module and the shared style sheet";
}

TEST(EmbeddedPages, TableIsSortedWithUniquePaths) {
  std::span<const PageFile> files = page_files();
  for (std::size_t i = 1; i < files.size(); ++i) EXPECT_LT(files[i - 1].path, files[i].path);
}

TEST(EmbeddedPages, SoundsAreEmbeddedAsOgg) {
  int sounds = 0;
  for (const PageFile& file : page_files()) {
    if (!file.path.starts_with("/audio/")) continue;
    ++sounds;
    EXPECT_EQ(file.content_type, "audio/ogg") << file.path;
  }
  EXPECT_EQ(sounds, 100);
  EXPECT_NE(find_page_file("/audio/click_001.ogg"), nullptr);
  EXPECT_EQ(find_page_file("/audio/trash_001.ogg"), nullptr) << "named by pages but not in the set";
}

}  // namespace
}  // namespace tavrelo::webui
