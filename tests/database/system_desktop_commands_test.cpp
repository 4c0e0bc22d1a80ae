#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "commands/system/system_commands.h"
#include "database/autostart_entry.h"
#include "database/autostart_setting.h"
#include "database/preference_store.h"
#include "database/storage_init.h"
#include "platform/local/file_registry.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "support/commands_on_storage.h"
#include "support/sim_platform.h"

namespace tavrelo::database::tests {
namespace {

using platform::RegistryValue;

// A registry that can be read but refuses every change.
class ReadOnlyRegistry final : public platform::Registry {
 public:
  Result<std::optional<RegistryValue>> read(std::string_view, std::string_view) override {
    return std::optional<RegistryValue>{};
  }
  Status write(std::string_view, std::string_view, const RegistryValue&) override {
    return Error("Access is denied.");
  }
  Result<bool> remove(std::string_view, std::string_view) override { return Error("Access is denied."); }
};

std::string own_command_line() {
  return autostart_command_line(running_executable_path().value());
}

// The auto-start and context commands on a simulated desktop and a started storage.
class SystemDesktopCommandsTest : public tavrelo::testing::CommandsOnStorageTest {
 protected:
  SystemDesktopCommandsTest() : CommandsOnStorageTest(commands::register_system_commands) {
    commands::set_system_desktop({std::shared_ptr<platform::Registry>(desktop_, &desktop_->registry()),
                                  std::shared_ptr<platform::WindowManager>(desktop_, &desktop_->windows())});
  }
  ~SystemDesktopCommandsTest() override { commands::set_system_desktop({}); }

  void start_storage() { ASSERT_TRUE(initialize_storage(data_dir_).database_ready); }

  std::optional<RegistryValue> run_value() {
    auto value = desktop_->registry().read(kAutostartRunKey, kAutostartValueName);
    EXPECT_TRUE(value.ok());
    return value.ok() ? *value : std::nullopt;
  }
  void set_run_value(const RegistryValue& value) {
    ASSERT_TRUE(desktop_->registry().write(kAutostartRunKey, kAutostartValueName, value).ok());
  }
  PreferenceValue switched_off() { return read_preference(kAutostartDisabledByUserKey).value(); }
  Status start_up() { return restore_autostart_at_startup(AutostartEntry(desktop_->registry())); }

  std::shared_ptr<platform::Platform> desktop_ = tavrelo::testing::make_sim_platform(temp_, clock_);
};

TEST(AutostartCommandLine, CarriesTheDataFolderGivenAsOneQuotedArgument) {
  const std::filesystem::path program = "/opt/tavrelo/tavrelo";
  EXPECT_EQ(autostart_command_line(program), "\"/opt/tavrelo/tavrelo\" --autostart");
  const struct {
    std::string folder, argument;
  } cases[] = {
      {"/home/ann/Tavrelo data", "\"/home/ann/Tavrelo data\""},
      {"/tmp/a\"b$c`d\\e", "\"/tmp/a\\\"b\\$c\\`d\\\\e\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(autostart_command_line(program, c.folder),
              "\"/opt/tavrelo/tavrelo\" --autostart --data-dir " + c.argument)
        << c.folder;
}

TEST_F(SystemDesktopCommandsTest, EnablingWritesTheTextEntryOnlyWhereNoTextEntryIsPresent) {
  start_storage();
  const std::string older = "\"C:\\Old\\tavrelo.exe\" --autostart";
  struct Case {
    std::string name;
    std::optional<RegistryValue> before;
    bool counts_present;
    RegistryValue after;
  };
  const std::vector<Case> cases = {
      {"absent", std::nullopt, false, own_command_line()},
      {"dword", RegistryValue(std::uint32_t{1}), false, own_command_line()},
      {"binary", RegistryValue(platform::Bytes{0x22, 0x43}), false, own_command_line()},
      {"another executable", RegistryValue(older), true, older},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(desktop_->registry().remove(kAutostartRunKey, kAutostartValueName).ok());
    if (c.before) set_run_value(*c.before);
    EXPECT_EQ(ok("is_auto_startup_enabled"), Json(c.counts_present));
    EXPECT_EQ(ok("enable_auto_startup"), Json(nullptr));
    EXPECT_EQ(run_value(), std::optional<RegistryValue>(c.after));
    EXPECT_EQ(ok("is_auto_startup_enabled"), Json(true));
  }
  EXPECT_EQ(own_command_line(),
            "\"" + std::filesystem::read_symlink("/proc/self/exe").string() + "\" --autostart");
}

TEST_F(SystemDesktopCommandsTest, TurningAutoStartOffHoldsAcrossStartsUntilTurnedOnAgain) {
  start_storage();
  ASSERT_TRUE(start_up().ok());  // first start: the entry is created
  EXPECT_EQ(run_value(), std::optional<RegistryValue>(own_command_line()));

  EXPECT_EQ(ok("disable_auto_startup"), Json(nullptr));
  EXPECT_EQ(ok("disable_auto_startup"), Json(nullptr));  // already absent: still a success
  EXPECT_EQ(run_value(), std::nullopt);
  EXPECT_EQ(switched_off(), "true");
  EXPECT_EQ(ok("is_auto_startup_enabled"), Json(false));
  ASSERT_TRUE(start_up().ok());
  EXPECT_EQ(run_value(), std::nullopt);

  EXPECT_EQ(ok("enable_auto_startup"), Json(nullptr));
  EXPECT_EQ(switched_off(), std::nullopt);
  EXPECT_EQ(ok("is_auto_startup_enabled"), Json(true));
  // Removed by someone else while switched on: the next start puts it back.
  ASSERT_TRUE(desktop_->registry().remove(kAutostartRunKey, kAutostartValueName).ok());
  ASSERT_TRUE(start_up().ok());
  EXPECT_EQ(run_value(), std::optional<RegistryValue>(own_command_line()));
}

TEST_F(SystemDesktopCommandsTest, WithoutADatabaseTheStartUpLeavesTheRegistryAlone) {
  ASSERT_TRUE(start_up().ok());
  EXPECT_EQ(run_value(), std::nullopt);
  EXPECT_EQ(call("disable_auto_startup").error_text(), "Database not initialized");
  EXPECT_EQ(ok("is_auto_startup_enabled"), Json(false));
}

TEST_F(SystemDesktopCommandsTest, FailuresAreReturnedAndLoggedWithTheirExactTexts) {
  start_storage();
  ReadOnlyRegistry refusing;
  const AutostartEntry no_executable(refusing,
                                     [] { return Result<std::filesystem::path>(Error("No such file")); });
  EXPECT_EQ(no_executable.create().error_text(), "No such file");
  EXPECT_EQ(running_executable_path().value(), std::filesystem::read_symlink("/proc/self/exe"));

  commands::set_system_desktop({std::make_shared<ReadOnlyRegistry>(), nullptr});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(call("enable_auto_startup").error_text(), "Failed to write registry value: Access is denied.");
  EXPECT_EQ(call("disable_auto_startup").error_text(), "Failed to delete registry value: Access is denied.");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[ERROR] [tavrelo_lib::commands::preference_cmds] Failed to enable autostart: Failed to "
                     "write registry value: Access is denied."),
            std::string::npos)
      << log;
  EXPECT_NE(
      log.find("[ERROR] [tavrelo_lib::commands::preference_cmds] Failed to disable autostart: Failed to "
               "delete registry value: Access is denied."),
      std::string::npos)
      << log;
  EXPECT_EQ(ok("is_auto_startup_enabled"), Json(false));
  EXPECT_EQ(ok("get_active_app_context"), Json(""));

  commands::set_system_desktop({});
  EXPECT_EQ(ok("is_auto_startup_enabled"), Json(false));
  EXPECT_EQ(call("enable_auto_startup").error_text(), commands::kNoSystemDesktop);
}

TEST_F(SystemDesktopCommandsTest, TheContextNamesTheUsersApplicationNeverTheProgramsOwn) {
  platform::sim::AppSetup own;
  own.exe_name = "tavrelo.exe";
  own.own_process = true;
  desktop_->sim()->create_app(own);
  EXPECT_EQ(ok("get_active_app_context"), Json(""));

  platform::sim::AppSetup editor;
  editor.exe_name = "Code.exe";
  desktop_->sim()->create_app(editor);
  EXPECT_EQ(ok("get_active_app_context"), Json("Code.exe"));
}

}  // namespace
}  // namespace tavrelo::database::tests
