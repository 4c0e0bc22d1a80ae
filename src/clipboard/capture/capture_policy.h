#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

// Which copies the history keeps, and what kind of text a copy is.
namespace tavrelo::clipboard {

inline constexpr std::string_view kCleanupPoliciesPreference = "app_cleanup_policies";

// "Link" (a short text that is a URL), "Code" (keywords, indentation, punctuation, statement
// ends) or "Text".
std::string_view classify_clipboard_text(std::string_view text);

// The stored per-application policy JSON, "[]" when missing or unreadable; fails only with
// "Database not initialized".
Result<std::string> get_app_cleanup_policies();
// Stores the policies text as given; it is read (and a text that does not parse ignored) at use.
Status set_app_cleanup_policies(std::string_view policies);

// The title of the foreground window, when there is one.
using ForegroundTitle = std::function<std::optional<std::string>()>;

// True when copies from the application are dropped: the user's policy names it with the action
// "ignore" within 300 bytes, it is a password manager, or it is a private browser window. An
// absent name is never ignored. `foreground_title` is asked only for the two browsers.
bool is_app_ignored_by_cleanup_policy(const std::optional<std::string>& app_name,
                                      const ForegroundTitle& foreground_title);
// The same decision on a given policies text.
bool is_app_ignored(std::string_view app_name, std::string_view policies,
                    const ForegroundTitle& foreground_title);

}  // namespace tavrelo::clipboard
