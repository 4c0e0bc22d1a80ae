#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "clipboard/capture/capture_flags.h"
#include "mfa/actions/password_copy.h"
#include "mfa/actions/vault_autofill.h"
#include "platform/sim/sim_desktop.h"
#include "support/eventually.h"
#include "support/sim_platform.h"
#include "support/virtual_time_clock.h"
#include "vault_fixture.h"

// The vault's credentials put to use: autofill's keys and their spacing on a virtual clock, and
// password copies on a simulated clipboard.
namespace tavrelo::mfa::testing {
namespace {

using namespace std::chrono_literals;

Json account(const std::string& alias, Json payload, Json username = nullptr) {
  return Json{{"alias", alias},       {"account_name", alias + "@mail.example"},
              {"cipher_type", 1},     {"uri_match_type", 0},
              {"reprompt", 0},        {"is_favorite", false},
              {"username", username}, {"payload", std::move(payload)}};
}

class VaultActionsTest : public VaultTest {
 protected:
  void SetUp() override {
    VaultTest::SetUp();
    open_vault();
  }
  std::string add(const std::string& alias, Json payload, Json username = nullptr) {
    return ok("vault_add_account", {{"request", account(alias, std::move(payload), std::move(username))}})
        .value("uuid", "");
  }

  // Each step as "<ms since the start> <step>", the typed texts included.
  AutofillTargets recording_targets() {
    const auto at = [this] {
      return std::to_string(
                 std::chrono::duration_cast<std::chrono::milliseconds>(waits_.steady_now() - start_)
                     .count()) +
             " ";
    };
    return AutofillTargets{
        [this, at] { steps_.push_back(at() + "hide menu"); },
        [this, at] { steps_.push_back(at() + "minimise main"); },
        [this, at] {
          steps_.push_back(at() + "focus back");
          return focus_returns_;
        },
        [this, at](std::string_view text) { steps_.push_back(at() + "paste " + std::string(text)); },
        [this, at](AutofillKey key) { steps_.push_back(at() + (key == AutofillKey::tab ? "Tab" : "Enter")); },
        waits_,
    };
  }

  tavrelo::testing::VirtualTimeClock waits_;
  Clock::SteadyTime start_{};
  std::vector<std::string> steps_;
  bool focus_returns_ = true;
};

TEST_F(VaultActionsTest, AutofillTypesUserTabAndPasswordAfterTheFocusIsBack) {
  const std::string with_user = add("mail", {{"password", "Pa55"}}, "ann");
  const std::string without_user = add("wifi", {{"password", "Pa55"}});
  const std::string empty_user = add("router", {{"password", "Pa55"}}, "");
  const std::vector<std::string> front = {"0 hide menu", "0 minimise main", "0 focus back"};
  struct Case {
    std::string name;
    std::string uuid;
    bool auto_submit;
    bool focus_returns;
    std::vector<std::string> typed;  // after the focus return
  };
  const Case cases[] = {
      {"user and password", with_user, false, true, {"50 paste ann", "80 Tab", "110 paste Pa55"}},
      {"then Enter", with_user, true, true, {"50 paste ann", "80 Tab", "110 paste Pa55", "140 Enter"}},
      {"no user: no Tab", without_user, false, true, {"50 paste Pa55"}},
      {"an empty user is none", empty_user, true, true, {"50 paste Pa55", "80 Enter"}},
      {"the window was lost: nothing typed, no failure", with_user, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_ = waits_.steady_now();
    steps_.clear();
    focus_returns_ = c.focus_returns;
    ASSERT_TRUE(autofill_vault_account(c.uuid, c.auto_submit, recording_targets()).ok());
    std::vector<std::string> expected = front;
    expected.insert(expected.end(), c.typed.begin(), c.typed.end());
    EXPECT_EQ(steps_, expected);
  }
}

TEST_F(VaultActionsTest, AutofillRefusesBeforeTouchingAnyWindow) {
  const std::string bank = add("bank", {{"password", "Pa55"}}, "ann");
  const std::string code_only = add("github", {{"totp_secret", "JBSWY3DPEHPK3PXP"}});
  const std::string trashed = add("old", {{"password", "Pa55"}});
  ok("vault_trash_account", {{"uuid", trashed}});
  struct Case {
    std::string name;
    std::string uuid;
    bool locked;
    std::string error;
  };
  const Case cases[] = {
      {"a locked vault", bank, true, "Vault is locked"},
      {"an unknown account", "00000000-0000-4000-8000-000000000009", false, "Query returned no rows"},
      {"a trashed account", trashed, false, "Query returned no rows"},
      {"no password", code_only, false, "Vault account has no password"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.locked) ok("vault_lock");
    steps_.clear();
    EXPECT_EQ(autofill_vault_account(c.uuid, true, recording_targets()).error_text(), c.error);
    EXPECT_TRUE(steps_.empty());
    if (c.locked) unlock_with_pin();
  }
}

class PasswordCopyTest : public VaultActionsTest {
 protected:
  std::optional<std::string> clipboard_text() { return platform_->sim()->clipboard_text(); }
  // Lets the runtime's due timers run: a marker due now runs after them on the single worker.
  void settle_timers() {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    (void)runtime_.delay(0ms, [ran](const runtime::AbortHandle&) { ran->store(true); });
    ASSERT_TRUE(tavrelo::testing::eventually([&] { return ran->load(); }));
    runtime_.wait_idle();
  }

  tavrelo::testing::TempDir folder_;
  std::unique_ptr<platform::Platform> platform_ =
      tavrelo::testing::make_sim_platform(folder_, std::make_shared<RealClock>());
  runtime::Runtime runtime_{1, 1, clock_};
  std::optional<InstalledVaultPasswordClipboard> installed_{std::in_place, platform_->clipboard(), runtime_};
};

TEST_F(PasswordCopyTest, TheAccountsPasswordIsCopiedUnrecordedAndTakenAwayThirtySecondsLaterIfStillThere) {
  const std::string bank = add("bank", {{"password", "Pa55"}});
  const std::string shop = add("shop", {{"password", "Sh0p"}});
  ASSERT_TRUE(copy_account_password(bank).ok());
  EXPECT_EQ(clipboard_text(), "Pa55");
  EXPECT_TRUE(clipboard::is_own_clipboard_write(platform_->clipboard().sequence_number()));
  clock_->advance(10s);
  ASSERT_TRUE(copy_account_password(shop).ok());
  clock_->advance(20s);
  settle_timers();
  EXPECT_EQ(clipboard_text(), "Sh0p") << "the first clear leaves a later password alone";
  clock_->advance(10s);
  settle_timers();
  EXPECT_EQ(clipboard_text(), "") << "cleared to the empty text";
  EXPECT_TRUE(clipboard::is_own_clipboard_write(platform_->clipboard().sequence_number()));

  ASSERT_TRUE(copy_account_password(bank).ok());
  ASSERT_TRUE(platform_->sim()->set_clipboard_text("the user's own copy").ok());
  clock_->advance(30s);
  settle_timers();
  EXPECT_EQ(clipboard_text(), "the user's own copy");
}

TEST_F(PasswordCopyTest, ThePasswordIsLookedUpBeforeTheLockIsAsked) {
  const std::string bank = add("bank", {{"password", "Pa55"}});
  const std::string code_only = add("github", {{"totp_secret", "JBSWY3DPEHPK3PXP"}});
  ASSERT_TRUE(platform_->sim()->set_clipboard_text("kept").ok());
  ok("vault_lock");
  EXPECT_EQ(copy_account_password(code_only).error_text(), "Vault account has no password");
  EXPECT_EQ(copy_account_password(bank).error_text(), "Vault is locked");
  EXPECT_EQ(copy_vault_password("typed").error_text(), "Vault is locked");
  EXPECT_EQ(clipboard_text(), "kept");
  unlock_with_pin();
  EXPECT_TRUE(copy_vault_password("").ok());
  EXPECT_EQ(clipboard_text(), "kept") << "an empty password copies nothing";
  installed_.reset();
  EXPECT_EQ(copy_vault_password("typed").error_text(), kPasswordClipboardUnavailable);
}

}  // namespace
}  // namespace tavrelo::mfa::testing
