#include "platform/path_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrelo::platform {
namespace {

struct Case {
  std::string path;
  std::string plain;
  std::string quoted;
};

TEST(PathTexts, WindowsForms) {
  const WindowsPathTexts texts;
  const Case cases[] = {
      {"C:/Users/ann/Downloads/a b.pdf", R"(C:\Users\ann\Downloads\a b.pdf)",
       R"("C:\Users\ann\Downloads\a b.pdf")"},
      {R"(\\?\C:\x\y.txt)", R"(C:\x\y.txt)", R"("C:\x\y.txt")"},
      {"//?/C:/long", R"(C:\long)", R"("C:\long")"},
      {R"(  "C:\x\y.txt"  )", R"(  "C:\x\y.txt"  )", R"("C:\x\y.txt")"},
      {"/tmp/p/Downloads/r.pdf", R"(\tmp\p\Downloads\r.pdf)", R"("\tmp\p\Downloads\r.pdf")"},
  };
  EXPECT_EQ(texts.separator(), '\\');
  for (const Case& c : cases) {
    EXPECT_EQ(texts.plain(c.path), c.plain) << c.path;
    EXPECT_EQ(texts.quoted(c.path), c.quoted) << c.path;
  }
}

// Pasted into a shell, the quoted form must stay one literal argument.
TEST(PathTexts, PosixFormsKeepShellCharactersLiteral) {
  const PosixPathTexts texts;
  const Case cases[] = {
      {"/home/ann/Downloads/a b.pdf", "/home/ann/Downloads/a b.pdf", "'/home/ann/Downloads/a b.pdf'"},
      {"/d/$(rm -rf x)`id`.pdf", "/d/$(rm -rf x)`id`.pdf", "'/d/$(rm -rf x)`id`.pdf'"},
      {"/d/it's.pdf", "/d/it's.pdf", R"('/d/it'\''s.pdf')"},
      {"/d/line\nbreak.pdf", "/d/line\nbreak.pdf", "'/d/line\nbreak.pdf'"},
  };
  EXPECT_EQ(texts.separator(), '/');
  for (const Case& c : cases) {
    EXPECT_EQ(texts.plain(c.path), c.plain) << c.path;
    EXPECT_EQ(texts.quoted(c.path), c.quoted) << c.path;
  }
}

}  // namespace
}  // namespace tavrelo::platform
