#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fake_data_protection.h"
#include "support/commands_on_storage.h"
#include "support/recorded_events.h"
#include "support/recording_event_sink.h"

namespace tavrelo::mfa::testing {

// A started storage with the vault's commands behind a router, a manual process clock, a fake
// data protection and a recording event sink. Each test starts locked, without a PIN, with an
// empty account cache, and on a wall time later than any earlier test's, since the one-code-per-
// second limit lives for the whole process.
class VaultTest : public tavrelo::testing::CommandsOnStorageTest {
 public:
  static constexpr std::string_view kPin = "2468";

 protected:
  VaultTest();
  ~VaultTest() override;
  void SetUp() override;

  // Stores the verifier of kPin (derived once per test program) as the PIN rows.
  void install_pin();
  void unlock_with_pin();
  // A PIN and an unlocked vault, and no events recorded so far.
  void open_vault();
  // One second later: the next code may be produced.
  void next_second();

  // The error text of a command that must fail; a success fails the test.
  std::string error_of(const std::string& command, Json args = Json::object());
  std::string stored_preference(std::string_view key);
  void execute_sql(std::string_view sql);
  std::vector<std::string> column(std::string_view sql, const std::vector<std::string_view>& bound = {});

  std::shared_ptr<FakeDataProtection> protection_ = std::make_shared<FakeDataProtection>();
  tavrelo::testing::RecordedEvents events_;
};

}  // namespace tavrelo::mfa::testing
