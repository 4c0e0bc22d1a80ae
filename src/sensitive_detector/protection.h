#pragma once

#include <optional>
#include <string>
#include <string_view>

// Sensitive values at rest: "dpapi:" followed by the base64 of the current user's protected blob,
// the same form the vault and the secret preferences use.
namespace tavrelo::sensitive_detector {

// The protected form, or nothing when protection is refused or no protector is installed yet
// (callers then drop the value; they never keep it in the clear instead).
std::optional<std::string> dpapi_protect(std::string_view plain);
// The plain text, or nothing without the prefix, for bad base64 or a blob that does not open.
// Bytes that are not UTF-8 come back as U+FFFD.
std::optional<std::string> dpapi_unprotect(std::string_view stored);
// Begins with "dpapi:" (case-sensitive).
bool is_dpapi_protected(std::string_view text);

}  // namespace tavrelo::sensitive_detector
