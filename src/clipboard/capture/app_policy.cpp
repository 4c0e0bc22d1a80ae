#include <algorithm>
#include <array>

#include "clipboard/capture/capture_policy.h"
#include "clipboard/history/text_case.h"
#include "database/shared_connection.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kNoPolicies = "[]";
constexpr std::size_t kPolicyWindowBytes = 300;
constexpr std::array<std::string_view, 2> kIgnoreMarkers{R"("action":"ignore")", R"("action": "ignore")"};
constexpr std::array<std::string_view, 6> kPasswordManagers{"Bitwarden", "KeePassXC", "1Password",
                                                            "LastPass",  "Dashlane",  "Enpass"};
constexpr std::string_view kExeSuffix = ".exe";

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The 300 bytes from `start`, ending before a character that the limit would split.
std::string_view policy_window(std::string_view text, std::size_t start) {
  std::size_t end = std::min(text.size(), start + kPolicyWindowBytes);
  while (end > start && end < text.size() && is_continuation_byte(text[end])) --end;
  return text.substr(start, end - start);
}

bool user_policy_ignores(std::string_view app_name, std::string_view policies) {
  if (policies.empty() || policies == kNoPolicies) return false;
  const std::string lowered_policies = unicode_lower(policies);
  const std::string lowered_name = unicode_lower(app_name);
  const std::size_t found = lowered_policies.find(lowered_name);
  if (found == std::string::npos) return false;
  const std::string_view window = policy_window(lowered_policies, found);
  return std::any_of(kIgnoreMarkers.begin(), kIgnoreMarkers.end(),
                     [&](std::string_view marker) { return window.find(marker) != std::string_view::npos; });
}

bool built_in_rule_ignores(std::string_view app_name, const ForegroundTitle& foreground_title) {
  std::string_view base = app_name;
  if (base.ends_with(kExeSuffix)) base.remove_suffix(kExeSuffix.size());
  if (std::any_of(kPasswordManagers.begin(), kPasswordManagers.end(),
                  [&](std::string_view manager) { return equals_ignoring_ascii_case(base, manager); }))
    return true;
  const bool chrome = equals_ignoring_ascii_case(base, "chrome");
  const bool edge = equals_ignoring_ascii_case(base, "msedge");
  if (!chrome && !edge) return false;
  const auto title = foreground_title ? foreground_title() : std::nullopt;
  if (!title) return false;
  return title->find(chrome ? "Incognito" : "InPrivate") != std::string::npos;
}

}  // namespace

Result<std::string> get_app_cleanup_policies() {
  return database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<std::string> {
        auto statement =
            connection.prepare("SELECT value FROM preferences WHERE key = 'app_cleanup_policies'");
        if (!statement) return std::string(kNoPolicies);
        auto has_row = statement->step();
        if (!has_row.ok() || !*has_row) return std::string(kNoPolicies);
        return statement->column_text(0);
      });
}

Status set_app_cleanup_policies(std::string_view policies) {
  return database::shared_connection().with_connection(
      [policies](database::Connection& connection) -> Status {
        TAVRELO_ASSIGN_OR_RETURN(
            auto statement,
            connection.prepare("INSERT INTO preferences (key, value) VALUES ('app_cleanup_policies', "
                               "?1) ON CONFLICT(key) DO UPDATE SET value = excluded.value"));
        TAVRELO_TRY(statement.bind_text(1, policies));
        return statement.run();
      });
}

bool is_app_ignored(std::string_view app_name, std::string_view policies,
                    const ForegroundTitle& foreground_title) {
  return user_policy_ignores(app_name, policies) || built_in_rule_ignores(app_name, foreground_title);
}

bool is_app_ignored_by_cleanup_policy(const std::optional<std::string>& app_name,
                                      const ForegroundTitle& foreground_title) {
  if (!app_name) return false;
  auto policies = get_app_cleanup_policies();
  return is_app_ignored(*app_name, policies.ok() ? *policies : std::string(), foreground_title);
}

}  // namespace tavrelo::clipboard
