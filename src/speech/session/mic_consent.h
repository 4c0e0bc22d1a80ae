#pragma once

#include <functional>
#include <string>
#include <string_view>

// The user's answer to microphone use, asked once and then kept in the preferences.
namespace tavrelo::speech {

inline constexpr std::string_view kMicPermissionKey = "speech_mic_permission";
inline constexpr std::string_view kMicGranted = "granted";
inline constexpr std::string_view kMicDenied = "denied";
inline constexpr std::string_view kMicNotDetermined = "not_determined";

// The consent dialog's texts.
inline constexpr std::string_view kMicConsentTitle = "\U0001F399\uFE0F Microphone Access Required";
inline constexpr std::string_view kMicConsentAllow = "Allow Microphone";
inline constexpr std::string_view kMicConsentDecline = "Not Now";
std::string mic_consent_message();

// "granted" or "denied" when the preference holds exactly that, else "not_determined".
std::string check_mic_permission();

// The stored answer when there is one; else `ask_user` (true: allowed) decides, and its answer
// is stored (a failed write is ignored) and returned.
std::string request_mic_permission(const std::function<bool()>& ask_user);

}  // namespace tavrelo::speech
