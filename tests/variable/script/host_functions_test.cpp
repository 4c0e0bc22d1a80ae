#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

#include "script_test_support.h"
#include "support/scoped_time_zone.h"

namespace tavrelo::variable::script::tests {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

constexpr std::int64_t kThursdayNewYear2026 = 1'767'225'600;  // 2026-01-01 00:00:00 UTC
constexpr std::int64_t kDay = 86'400;

// Local time is UTC here, so that dates do not depend on the machine's time zone.
class HostFunctions : public ::testing::Test {
 protected:
  void SetUp() override { zone_.emplace("UTC0"); }
  void TearDown() override { zone_.reset(); }

  static ScriptHost host_at(std::int64_t unix_seconds, std::map<std::string, std::string> environment = {}) {
    ScriptHost host = fixed_host();
    host.now = [unix_seconds] { return system_clock::time_point(seconds(unix_seconds)); };
    host.read_environment = [environment](const std::string& name) -> std::optional<std::string> {
      const auto found = environment.find(name);
      if (found == environment.end()) return std::nullopt;
      return found->second;
    };
    return host;
  }

  static std::string evaluate(std::string_view source, ScriptHost host) {
    return evaluate_script_variable(ScriptEngine(ScriptLimits{}, std::move(host)), source);
  }

 private:
  std::optional<tavrelo::testing::ScopedTimeZone> zone_;
};

TEST_F(HostFunctions, DateFormatUsesTheCurrentLocalTime) {
  const ScriptHost host = host_at(kThursdayNewYear2026 + 13 * 3600 + 7 * 60);
  EXPECT_EQ(evaluate("date_format(\"%Y-%m-%d %H:%M\")", host), "2026-01-01 13:07");
  EXPECT_EQ(evaluate("date_format(\"%A, %B %-d\")", host), "Thursday, January 1");
  EXPECT_EQ(evaluate("date_format(\"%Q\")", host),
            "[Script Error: Invalid date format specifier '%Q' (line 1, position 1)]");
}

TEST_F(HostFunctions, AddDaysMovesTheLocalDate) {
  const ScriptHost host = host_at(kThursdayNewYear2026 + 23 * 3600);
  EXPECT_EQ(evaluate("add_days(0)", host), "2026-01-01");
  EXPECT_EQ(evaluate("add_days(1)", host), "2026-01-02");
  EXPECT_EQ(evaluate("add_days(-1)", host), "2025-12-31");
  EXPECT_EQ(evaluate("add_days(59)", host), "2026-03-01");
  EXPECT_EQ(evaluate("add_days(365 * 3 + 59)", host), "2029-02-28");  // 2028 is a leap year
  EXPECT_EQ(evaluate("add_days(-739616)", host), "0001-01-01");
  EXPECT_EQ(evaluate("add_days(-739617)", host), "0000-12-31");
  EXPECT_EQ(evaluate("add_days(10000000)", host), "29405-01-27");
  for (const char* far :
       {"add_days(10000001)", "add_days(-10000001)", "add_days(-9223372036854775807 - 1)"}) {
    EXPECT_EQ(evaluate(far, host),
              "[Script Error: add_days: the date lies outside the supported range (line 1, position 1)]")
        << far;
  }
}

TEST_F(HostFunctions, IsWeekendOnSaturdayAndSunday) {
  const std::pair<std::int64_t, const char*> days[] = {
      {0, "false"}, {1, "false"}, {2, "true"}, {3, "true"}, {4, "false"}};  // Thursday to Monday
  for (const auto& [offset, expected] : days) {
    EXPECT_EQ(evaluate("is_weekend()", host_at(kThursdayNewYear2026 + offset * kDay + 12 * 3600)), expected)
        << "day " << offset;
  }
}

TEST_F(HostFunctions, GetUserNamePrefersUsernameThenUser) {
  EXPECT_EQ(evaluate("get_user_name()", host_at(0, {{"USERNAME", "alice"}, {"USER", "bob"}})), "alice");
  EXPECT_EQ(evaluate("get_user_name()", host_at(0, {{"USER", "bob"}})), "bob");
  EXPECT_EQ(evaluate("get_user_name()", host_at(0, {})), "");
}

TEST_F(HostFunctions, DefaultEnvironmentReaderSkipsUndecodableValues) {
  const char* saved_username = std::getenv("USERNAME");
  const char* saved_user = std::getenv("USER");
  const std::optional<std::string> username =
      saved_username ? std::optional<std::string>(saved_username) : std::nullopt;
  const std::optional<std::string> user = saved_user ? std::optional<std::string>(saved_user) : std::nullopt;
  setenv("USERNAME", "\xff\xfe", 1);
  setenv("USER", "tester", 1);
  ScriptHost host = fixed_host();
  host.read_environment = nullptr;  // the process environment
  EXPECT_EQ(evaluate("get_user_name()", host), "tester");
  username ? setenv("USERNAME", username->c_str(), 1) : unsetenv("USERNAME");
  user ? setenv("USER", user->c_str(), 1) : unsetenv("USER");
}

TEST_F(HostFunctions, GetClipboardReadsAtEachCall) {
  ScriptHost host = fixed_host();
  int reads = 0;
  host.read_clipboard = [&reads] { return "copy " + std::to_string(++reads); };
  EXPECT_EQ(evaluate("get_clipboard() + \" / \" + get_clipboard()", host), "copy 1 / copy 2");
  host.read_clipboard = nullptr;  // no reader: the empty text
  EXPECT_EQ(evaluate("get_clipboard().len()", host), "0");
}

TEST_F(HostFunctions, ClipboardLongerThanTheStringLimitFails) {
  ScriptHost host = fixed_host();
  host.read_clipboard = [] { return std::string(70'000, 'x'); };
  EXPECT_EQ(evaluate("get_clipboard().len()", host),
            "[Script Error: String is too long (limit 65536 bytes) (line 1, position 1)]");
}

}  // namespace
}  // namespace tavrelo::variable::script::tests
