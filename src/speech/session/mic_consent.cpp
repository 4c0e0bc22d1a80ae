#include "speech/session/mic_consent.h"

#include <optional>

#include "database/preference_store.h"

namespace tavrelo::speech {

namespace {

std::optional<std::string> stored_answer() {
  std::optional<std::string> stored = database::preference_or_none(kMicPermissionKey);
  if (stored && (*stored == kMicGranted || *stored == kMicDenied)) return stored;
  return std::nullopt;
}

}  // namespace

std::string mic_consent_message() {
  return "Tavrelo Speech requires access to your microphone for Dictation, Voice Translation, and Ask "
         "Anything.\n\n"
         "\u2022 Layer 2 AI refinement (punctuation, smart paraphrase) runs 100% locally via Ollama \u2014 "
         "no "
         "data leaves your device.\n"
         "\u2022 Layer 1 transcription uses the OS speech engine (Microsoft Speech Services on Windows / "
         "Google on Chrome/Edge), which may process audio on vendor servers depending on your OS "
         "configuration.\n"
         "\u2022 No audio is stored by Tavrelo. All local session history stays on this device and follows "
         "your configured retention policy.";
}

std::string check_mic_permission() {
  return stored_answer().value_or(std::string(kMicNotDetermined));
}

std::string request_mic_permission(const std::function<bool()>& ask_user) {
  if (std::optional<std::string> stored = stored_answer()) return *stored;
  const std::string answer(ask_user && ask_user() ? kMicGranted : kMicDenied);
  (void)database::write_preference(kMicPermissionKey, answer);
  return answer;
}

}  // namespace tavrelo::speech
