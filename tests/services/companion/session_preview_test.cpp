#include <gtest/gtest.h>

#include "services/companion/session_preview.h"

namespace tavrelo::companion {
namespace {

TEST(SessionPreview, ShowsTheFirstMeaningfulLineOfTheLatestMessage) {
  struct Case {
    std::string message;
    std::string preview;
  };
  const Case cases[] = {
      {"Saved prompt (Sum): hello", "hello"},
      {"Captured text:\nsome page\n\nSaved prompt (Sum):\n  summarise this  \nmore", "summarise this"},
      {"Saved prompt (no close", "Saved prompt (no close"},
      {"Captured context:\r\nForeground app: Code.exe\r\n\r\n  Fix the build  \r\n", "Fix the build"},
      {"Document \"notes.txt\"\nAttached document context:\nHighlighted text:\nPage text:\nthe line", "the line"},
      {"Captured context:\nVisual context: current screen capture attached.\n\n", "Empty session"},
      {"", "Empty session"},
      {std::string(60, 'a'), std::string(60, 'a')},
      {std::string(61, 'a'), std::string(60, 'a') + "..."},
      {std::string(61, 'a') + "é", std::string(60, 'a') + "..."},
      {std::string(59, 'a') + "éé", std::string(59, 'a') + "é..."},
  };
  for (const Case& c : cases) EXPECT_EQ(session_preview(c.message), c.preview) << c.message;
}

}  // namespace
}  // namespace tavrelo::companion
