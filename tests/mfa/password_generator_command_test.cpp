#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vault_fixture.h"

namespace tavrelo::mfa::testing {
namespace {

Json options(Json changes) {
  Json request{{"mode", "random"},  {"length", 16},      {"words", nullptr}, {"separator", nullptr},
               {"uppercase", true}, {"lowercase", true}, {"numbers", true},  {"symbols", true}};
  request.update(changes);
  return request;
}

class PasswordGeneratorCommandTest : public VaultTest {};

TEST_F(PasswordGeneratorCommandTest, AnswersWithoutAnUnlockAndRefusesWhatItCannotMake) {
  struct Case {
    Json changes;
    std::string error;  // a part of the error; empty: a password of `length` characters
    std::size_t length = 0;
  };
  const std::vector<Case> cases{
      {Json::object(), "", 16},
      {{{"length", nullptr}}, "", 16},
      {{{"mode", "pin"}, {"length", nullptr}, {"uppercase", false}}, "", 6},
      {{{"mode", "passphrase"}, {"words", 3}, {"separator", "."}}, "", 0},
      {{{"length", 7}}, "Random password length must be between 8 and 128"},
      {{{"length", 129}}, "Random password length must be between 8 and 128"},
      {{{"length", 18446744073709551615u}}, "Random password length must be between 8 and 128"},
      {{{"mode", "pin"}, {"length", 13}}, "PIN length must be between 4 and 12"},
      {{{"mode", "passphrase"}, {"words", 9}}, "Passphrase word count must be between 3 and 8"},
      {{{"mode", "passphrase"}, {"separator", " "}}, "Passphrase separator must be '-', '.' or '_'"},
      {{{"uppercase", false}, {"lowercase", false}, {"numbers", false}, {"symbols", false}},
       "At least one password character group must be enabled"},
      {{{"length", -1}},
       "invalid args `options` for command `vault_generate_password`: invalid value: integer `-1`"},
      {{{"mode", "words"}}, "unknown variant `words`"},
  };
  for (const auto& c : cases) {
    const auto answer = call("vault_generate_password", {{"options", options(c.changes)}});
    if (c.error.empty()) {
      ASSERT_TRUE(answer.ok()) << c.changes.dump() << ": " << answer.error_text();
      if (c.length > 0) {
        EXPECT_EQ(answer->get<std::string>().size(), c.length) << c.changes.dump();
      }
    } else {
      ASSERT_FALSE(answer.ok()) << c.changes.dump();
      EXPECT_NE(answer.error_text().find(c.error), std::string::npos) << answer.error_text();
    }
  }
  Json without_switch = options(Json::object());
  without_switch.erase("uppercase");
  without_switch["mode"] = "pin";
  EXPECT_NE(
      error_of("vault_generate_password", {{"options", without_switch}}).find("missing field `uppercase`"),
      std::string::npos);
  const std::string words =
      ok("vault_generate_password",
         {{"options", options({{"mode", "passphrase"}, {"words", 3}, {"separator", "."}})}});
  EXPECT_EQ(std::count(words.begin(), words.end(), '.'), 2);
}

}  // namespace
}  // namespace tavrelo::mfa::testing
