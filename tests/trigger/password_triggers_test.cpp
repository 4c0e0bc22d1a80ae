#include "trigger/password_triggers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrelo::trigger {
namespace {

TEST(PasswordTriggers, WhichKeywordFiresAndHowManyCharactersGo) {
  struct Case {
    const char* buffer;
    const char* keyword;  // nullptr: nothing fires
    std::size_t erase;
  };
  const Case cases[] = {
      {"!genpass", "!genpass", 8},
      {"x!passphrase ", "!passphrase", 12},
      {"!pwd128", "!pwd128", 7},
      {"abc!pwd64", "!pwd64", 6},
      {"!pin10", "!pin10", 6},
      {"!pin4", "!pin4", 5},
      // A keyword that begins a longer one waits for the space, so the longer one can be typed.
      {"!pwd", nullptr, 0},
      {"!pwd ", "!pwd", 5},
      {"!pin", nullptr, 0},
      {"!pin ", "!pin", 5},
      {"!pwd12", nullptr, 0},
      {"!pwd12 ", "!pwd12", 7},
      {"!pwd1", nullptr, 0},
      {"!pin  ", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffer);
    const auto hit = find_password_trigger(c.buffer);
    if (!c.keyword) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->trigger->keyword, c.keyword);
    EXPECT_EQ(hit->erase_count, c.erase);
  }
}

TEST(PasswordTriggers, GeneratedSecretsFollowTheirRow) {
  auto generate = [](std::string_view keyword) {
    const auto row = std::find_if(kPasswordTriggers.begin(), kPasswordTriggers.end(),
                                  [&](const PasswordTrigger& t) { return t.keyword == keyword; });
    auto generated = mfa::generate_password(generator_options(*row));
    EXPECT_TRUE(generated.ok());
    return generated.ok() ? *generated : std::string();
  };
  const std::string pin = generate("!pin");
  EXPECT_EQ(pin.size(), 4u);
  EXPECT_TRUE(std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; }));
  EXPECT_EQ(generate("!pwd128").size(), 128u);
  const std::string phrase = generate("!passphrase");
  EXPECT_EQ(std::count(phrase.begin(), phrase.end(), '-'), 3);
}

}  // namespace
}  // namespace tavrelo::trigger
