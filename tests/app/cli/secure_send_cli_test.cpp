#include <gtest/gtest.h>

#include <string>

#include "support/file_modes.h"
#include "support/sim_program_fixture.h"

// Secure-send files from the command line, without a PIN or an unlock: one run seals, another opens.
namespace tavrelo::testing {
namespace {

using nlohmann::json;

class SecureSendCli : public SimProgramTest {
 protected:
  ProgramOutput invoke_run(const std::string& command, const json& args) {
    return program_.run({"invoke", command, args.dump(), "--data-dir", data_.string()});
  }
};

TEST_F(SecureSendCli, SealsInOneRunAndOpensInAnother) {
  const std::string path = (folder_ / "for-bo.tsend").string();
  invoke("vault_secure_send_create", {{"path", path},
                                      {"secret", "pässwörd \"1\""},
                                      {"passphrase", "blue lamp"},
                                      {"expirationDate", 4102444800000}});
  EXPECT_EQ(mode_of(path), "0600");
  EXPECT_EQ(json::parse(invoke("vault_secure_send_open", {{"path", path}, {"passphrase", "blue lamp"}})),
            (json{{"secret", "pässwörd \"1\""}, {"expiration_date", 4102444800000}}));

  const auto wrong = invoke_run("vault_secure_send_open", {{"path", path}, {"passphrase", "Blue lamp"}});
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_TRUE(wrong.err.starts_with("Decryption/Authentication failed: ")) << wrong.err;
  EXPECT_EQ(wrong.out, "");
}

TEST_F(SecureSendCli, TheLiveDatabaseIsNeverTheTarget) {
  invoke("set_preference", {{"key", "language"}, {"value", "de"}});
  const auto refused = invoke_run("vault_secure_send_create", {{"path", (data_ / "tavrelo.db").string()},
                                                               {"secret", "s"},
                                                               {"passphrase", "p"},
                                                               {"expirationDate", 0}});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "Secure Send files cannot be written inside the data folder\n");
  EXPECT_EQ(invoke("get_preference", {{"key", "language"}}), "\"de\"\n");
}

}  // namespace
}  // namespace tavrelo::testing
