#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/secrets/keyring_session.h"
#include "app/x11/x11_program_fixture.h"
#include "support/temp_dir.h"

// The program on a real X server whose session keyring is locked when it starts.
namespace tavrelo::testing {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class LockedKeyringX11 : public X11ProgramTest {
 protected:
  LockedKeyringX11() {
    // The login keyring is made (and unlocked) by a first session, then found locked by the next,
    // as after a log-in that did not unlock it. The session outlives the program's run.
    { KeyringSession first(keyring_home_.path(), KeyringSession::Keyring::unlocked); }
    locked_ = std::make_unique<KeyringSession>(keyring_home_.path(), KeyringSession::Keyring::locked);
  }

  TempDir keyring_home_;
  std::unique_ptr<KeyringSession> locked_;
};

TEST_F(LockedKeyringX11, TheProgramStartsOnTheFileKeyForThisRunAndExpandsAsUsual) {
  ASSERT_FALSE(locked_->address().empty()) << "the session bus did not come up";
  program_.set_env("DBUS_SESSION_BUS_ADDRESS", locked_->address());
  add_snippet("sig", "Best regards");
  // The command line that added the snippet keeps its keys where the program does, so it met the
  // locked keyring too: the program's run adds its own warning, once.
  const std::string warning =
      "[WARN] [tavrelo_lib::platform::secrets] [SECRETS] Secrets are protected by a file key only for "
      "this run (the Secret Service is locked or refused: its default keyring is locked); it is tried "
      "again at the next start";
  const std::size_t before_the_run = occurrences(log_text(), warning);
  ASSERT_TRUE(start_program());

  const std::string log = log_text();
  EXPECT_EQ(occurrences(log, warning) - before_the_run, 1u) << log;
  type("Hi sig");
  EXPECT_EQ(app_->wait_for_text("Hi Best regards"), "Hi Best regards");
}

}  // namespace
}  // namespace tavrelo::testing
