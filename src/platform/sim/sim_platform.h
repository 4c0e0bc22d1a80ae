#pragma once

#include <memory>

#include "platform/keyring/data_folder_secrets.h"
#include "platform/local/file_credential_store.h"
#include "platform/local/file_key_protection.h"
#include "platform/local/file_registry.h"
#include "platform/local/profile_folders.h"
#include "platform/platform.h"
#include "platform/sim/facilities/sim_audio.h"
#include "platform/sim/facilities/sim_automation.h"
#include "platform/sim/facilities/sim_clipboard.h"
#include "platform/sim/facilities/sim_code_signatures.h"
#include "platform/sim/facilities/sim_hooks.h"
#include "platform/sim/facilities/sim_injection.h"
#include "platform/sim/facilities/sim_keyboard.h"
#include "platform/sim/facilities/sim_messaging.h"
#include "platform/sim/facilities/sim_opener.h"
#include "platform/sim/facilities/sim_processes.h"
#include "platform/sim/facilities/sim_screens.h"
#include "platform/sim/facilities/sim_session.h"
#include "platform/sim/facilities/sim_speech_recognizer.h"
#include "platform/sim/facilities/sim_system.h"
#include "platform/sim/facilities/sim_update_installer.h"
#include "platform/sim/facilities/sim_windows.h"
#include "platform/sim/model/desktop_core.h"
#include "platform/sim/model/input_pipeline.h"
#include "platform/sim/sim_desktop.h"
#include "platform/speech/espeak_synthesizer.h"

namespace tavrelo::platform::sim {

// The simulated desktop with the file-backed registry and known folders, and the data folder's
// file key for protected values and credentials unless created with the session's keyring. Every
// message queue must be closed before it is destroyed.
class SimPlatform final : public Platform {
 public:
  // The profile folder defaults to "sim-profile" in the data folder.
  static Result<std::unique_ptr<Platform>> create(PlatformOptions options);
  // The same desktop keeping the data folder's keys and credentials where the program's own run on
  // the user's desktop keeps them: in the keyring `connect` reaches, else under the file key. For
  // the command line, which works on the user's real data.
  static Result<std::unique_ptr<Platform>> create_with_keyring(PlatformOptions options,
                                                               const keyring::KeyringConnector& connect);

  SimPlatform(const std::filesystem::path& data_dir, const std::filesystem::path& profile_root,
              std::shared_ptr<Clock> clock);

  Messaging& messaging() override { return messaging_; }
  InputHooks& hooks() override { return hooks_; }
  KeyboardLayout& keyboard() override { return keyboard_; }
  InputInjection& injection() override { return injection_; }
  WindowManager& windows() override { return windows_; }
  Clipboard& clipboard() override { return clipboard_; }
  TextAutomation& automation() override { return automation_; }
  SessionEvents& session_events() override { return session_; }
  DataProtection& data_protection() override { return keyring_ ? keyring_->protection() : protection_; }
  CredentialStore& credentials() override { return keyring_ ? keyring_->credentials() : credentials_; }
  KnownFolders& known_folders() override { return folders_; }
  Registry& registry() override { return registry_; }
  SystemInfo& system() override { return system_; }
  Opener& opener() override { return opener_; }
  Processes& processes() override { return processes_; }
  Screens& screens() override { return screens_; }
  ScreenCapture& screen_capture() override { return capture_; }
  AudioOut& audio() override { return audio_; }
  SpeechRecognizer& speech_recognizer() override { return recognizer_; }
  SpeechSynthesizer& speech_synthesizer() override { return synthesizer_; }
  UpdateInstaller& update_installer() override { return installer_; }
  // The simulated desktop writes paths as the Windows desktop it stands for.
  const PathTexts& path_texts() override { return path_texts_; }
  CodeSignatures& code_signatures() override { return signatures_; }
  SimDesktop* sim() override { return &desktop_; }

 private:
  DesktopCore core_;
  InputPipeline pipeline_;
  SimMessaging messaging_;
  SimHooks hooks_;
  SimKeyboard keyboard_;
  SimInjection injection_;
  SimWindows windows_;
  SimClipboard clipboard_;
  SimAutomation automation_;
  SimSessionEvents session_;
  local::FileKeyProtection protection_;
  local::FileCredentialStore credentials_;
  local::ProfileFolders folders_;
  local::FileRegistry registry_;
  SimSystem system_;
  SimOpener opener_;
  SimProcesses processes_;
  SimScreens screens_;
  SimScreenCapture capture_;
  SimAudioOut audio_;
  SimSpeechRecognizer recognizer_;
  EspeakSynthesizer synthesizer_;
  SimUpdateInstaller installer_;
  SimCodeSignatures signatures_;
  SimDesktop desktop_;
  WindowsPathTexts path_texts_;
  std::unique_ptr<keyring::DataFolderSecrets> keyring_;
};

}  // namespace tavrelo::platform::sim
