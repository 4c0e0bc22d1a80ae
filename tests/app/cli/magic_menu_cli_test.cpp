#include <gtest/gtest.h>

#include <string>

#include "support/sim_program_fixture.h"

// The magic menu's insert and copy from outside: `tavrelo invoke` answers for the store, and
// `tavrelo sim` sees the chosen snippet reach the application the menu was opened over.
namespace tavrelo::testing {
namespace {

class MagicMenuCli : public SimProgramTest {
 protected:
  std::string add(const std::string& keyword, const std::string& text) {
    const auto record = nlohmann::json::parse(invoke("add_snippet", {{"name", keyword},
                                                                     {"keyword", keyword},
                                                                     {"snippetText", text},
                                                                     {"description", ""},
                                                                     {"aiGenerated", false}}));
    return record.at("uuid").get<std::string>();
  }

  static std::string uuid_argument(const std::string& uuid) { return nlohmann::json{{"uuid", uuid}}.dump(); }
};

TEST_F(MagicMenuCli, AnUnknownSnippetFailsWithTheStoresText) {
  for (const std::string command : {"insert_magic_snippet", "copy_magic_snippet"}) {
    const auto output =
        program_.run({"invoke", command, uuid_argument("no-such-uuid"), "--data-dir", data_.string()});
    EXPECT_EQ(output.exit_code, 1) << command;
    EXPECT_EQ(output.err, "Query returned no rows\n") << command;
  }
}

TEST_F(MagicMenuCli, TheChosenSnippetReachesTheApplicationTheMenuWasOpenedOver) {
  const std::string regards = uuid_argument(add("brg", "Best regards"));
  const std::string dear = uuid_argument(add("dr", "Dear #{clipboard},"));
  struct Case {
    std::string name;
    std::string script;
    std::string text;
  };
  const Case cases[] = {
      // The paste lands in the application only once the focus is back there; nothing typed is erased.
      {"insert", "app notepad.exe\ntype Hi \nshortcut ctrl+[\ninvoke insert_magic_snippet " + regards + "\n",
       "Hi Best regards"},
      {"copy, then paste", "app notepad.exe\nclip Ann\ninvoke copy_magic_snippet " + dear + "\nkey ctrl+v\n",
       "Dear Ann,"},
      {"copy leaves the menu open: keys reach no application",
       "app notepad.exe\nshortcut ctrl+[\ninvoke copy_magic_snippet " + regards + "\ntype x\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sim(c.script), c.text);
  }
}

}  // namespace
}  // namespace tavrelo::testing
