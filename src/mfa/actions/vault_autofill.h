#pragma once

#include <functional>
#include <string_view>

#include "utils/clock.h"
#include "utils/result.h"

// Filling an account's user name and password into the window the user came from: the vault's
// pop-up goes away, the focus goes back, then user name, Tab, password and, on request, Enter.
namespace tavrelo::mfa {

inline constexpr Clock::Duration kAutofillFocusSettle = std::chrono::milliseconds(50);
inline constexpr Clock::Duration kAutofillStepGap = std::chrono::milliseconds(30);
inline constexpr std::string_view kNoPassword = "Vault account has no password";

enum class AutofillKey { tab, enter };

// What an autofill reaches outside the vault; the program connects its windows and injector.
struct AutofillTargets {
  // Hides the vault's pop-up when it exists and schedules its idle close.
  std::function<void()> hide_vault_menu;
  // Minimises the main window when it has the focus.
  std::function<void()> minimise_focused_main_window;
  // Gives the focus back to the window the user came from; false when that window was lost,
  // and then nothing is typed.
  std::function<bool()> restore_previous_foreground;
  // Pastes into the application in front, putting the clipboard back afterwards.
  std::function<void(std::string_view text)> inject_text;
  std::function<void(AutofillKey key)> tap_key;
  // The waits between the steps.
  Clock& clock;
};

// Needs the unlocked vault; reads the user name of the account outside the trash ("Query
// returned no rows" otherwise) and its password (kNoPassword without one), then runs the steps.
// Once the focus is back it succeeds whatever the injection does. Secrets are never logged.
Status autofill_vault_account(std::string_view uuid, bool auto_submit, const AutofillTargets& targets);

}  // namespace tavrelo::mfa
