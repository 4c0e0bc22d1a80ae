#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/connection.h"
#include "support/file_text.h"
#include "support/sim_program_fixture.h"

// The vault's export and import from outside: `tavrelo invoke` runs start locked, so the work is
// done by `tavrelo sim` runs that unlock first; their failures reach standard error.
namespace tavrelo::testing {
namespace {

using nlohmann::json;

constexpr std::string_view kPin = "739182";

class VaultExchangeCli : public SimProgramTest {
 protected:
  VaultExchangeCli() { program_.set_env("TZ", "UTC"); }

  ProgramOutput invoke_run(const std::string& command, const json& args) {
    return program_.run({"invoke", command, args.dump(), "--data-dir", data_.string()});
  }
  // A sim run that unlocks, then runs the command.
  ProgramOutput unlocked(const std::string& command, const json& args) {
    return program_.run({"sim", "--data-dir", data_.string()}, "invoke vault_unlock " +
                                                                   json{{"pin", kPin}}.dump() + "\ninvoke " +
                                                                   command + " " + args.dump() + "\n");
  }
  std::vector<std::string> column(const std::string& sql) {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    EXPECT_TRUE(connection.ok());
    if (!connection) return {};
    auto statement = connection->prepare(sql);
    EXPECT_TRUE(statement.ok()) << sql;
    if (!statement) return {};
    std::vector<std::string> values;
    while (statement->step().value_or(false)) values.push_back(statement->column_text(0));
    return values;
  }
};

TEST_F(VaultExchangeCli, ExportAndImportAreReachedAndGuarded) {
  ASSERT_EQ(invoke_run("vault_set_pin", {{"pin", kPin}}).exit_code, 0);
  for (const auto& [command, args] :
       std::vector<std::pair<std::string, json>>{{"vault_export", {{"format", "csv"}, {"pin", kPin}}},
                                                 {"vault_import_google_csv", {{"csvContent", "url\nx\n"}}}}) {
    const auto locked = invoke_run(command, args);
    EXPECT_EQ(locked.exit_code, 1) << command;
    EXPECT_EQ(locked.err, "Vault is locked\n") << command;
  }
  const auto wrong = unlocked("vault_export", {{"format", "csv"}, {"pin", std::string(kPin) + " "}});
  EXPECT_NE(wrong.exit_code, 0);
  EXPECT_NE(wrong.err.find("Incorrect Master PIN"), std::string::npos) << wrong.err;
  const auto xml = unlocked("vault_export", {{"format", "xml"}, {"pin", kPin}});
  EXPECT_NE(xml.err.find("Unsupported export format: xml"), std::string::npos) << xml.err;
  EXPECT_EQ(unlocked("vault_export", {{"format", "JSON"}, {"pin", kPin}}).exit_code, 0);
}

TEST_F(VaultExchangeCli, ImportedPasswordsAreStoredProtected) {
  ASSERT_EQ(invoke_run("vault_set_pin", {{"pin", kPin}}).exit_code, 0);
  const auto imported =
      unlocked("vault_import_google_csv",
               {{"csvContent",
                 "Name,URL,Username,Password,Note\r\nmail,https://mail.example,al,Imp0rted-pw,n\r\n"
                 "mail,,bo,Second-pw,\r\n,https://www.example.org/a,,,\r\n"}});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_EQ(column("SELECT alias || '|' || COALESCE(issuer, '') FROM mfa_accounts ORDER BY rowid"),
            (std::vector<std::string>{"mail|mail", "mail2|mail", "example-org|www.example.org"}));
  const std::string database = file_text(data_ / "tavrelo.db") + file_text(data_ / "tavrelo.db-wal");
  EXPECT_EQ(database.find("Imp0rted-pw"), std::string::npos);
  EXPECT_EQ(database.find("Second-pw"), std::string::npos);
}

}  // namespace
}  // namespace tavrelo::testing
