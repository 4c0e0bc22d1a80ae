#pragma once

#include <memory>
#include <string>

#include "platform/keyring/data_folder_secrets.h"
#include "platform/local/file_registry.h"
#include "platform/local/posix_processes.h"
#include "platform/local/unsupported_code_signatures.h"
#include "platform/local/unsupported_update_installer.h"
#include "platform/platform.h"
#include "platform/speech/espeak_synthesizer.h"
#include "platform/speech/pocketsphinx_recognizer.h"
#include "platform/x11/alsa_audio_out.h"
#include "platform/x11/autostart_registry.h"
#include "platform/x11/linux_system.h"
#include "platform/x11/quiet_facilities.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screens.h"
#include "platform/x11/x11_windows.h"
#include "platform/x11/xdg_folders.h"
#include "platform/x11/xdg_opener.h"

namespace tavrelo::platform::x11 {

// A real X11 desktop: the input side from X11Input, the rest from this folder, data protection
// and credentials kept by the session's Secret Service (a file key in the data folder without
// one), and the registry in the data folder. Every facility has its own connection to the server.
class X11Platform final : public Platform {
 public:
  // With an input side already open (the clipboard posts its notices through its messaging).
  static Result<std::unique_ptr<X11Platform>> assemble(const std::string& display_name,
                                                       PlatformOptions options,
                                                       std::unique_ptr<X11Input> input);

  X11Platform(const PlatformOptions& options, std::unique_ptr<X11Input> input,
              std::unique_ptr<X11Windows> windows, std::unique_ptr<X11Clipboard> clipboard,
              std::unique_ptr<X11Screens> screens);
  ~X11Platform() override;

  Messaging& messaging() override { return input_->messaging(); }
  InputHooks& hooks() override { return input_->hooks(); }
  KeyboardLayout& keyboard() override { return input_->keyboard(); }
  InputInjection& injection() override { return input_->injection(); }
  WindowManager& windows() override { return *windows_; }
  Clipboard& clipboard() override { return *clipboard_; }
  TextAutomation& automation() override { return automation_; }
  SessionEvents& session_events() override { return session_; }
  DataProtection& data_protection() override { return secrets_->protection(); }
  CredentialStore& credentials() override { return secrets_->credentials(); }
  KnownFolders& known_folders() override { return folders_; }
  Registry& registry() override { return registry_; }
  SystemInfo& system() override { return system_; }
  Opener& opener() override { return opener_; }
  Processes& processes() override { return processes_; }
  Screens& screens() override { return *screens_; }
  ScreenCapture& screen_capture() override { return *screens_; }
  AudioOut& audio() override { return audio_; }
  SpeechRecognizer& speech_recognizer() override { return recognizer_; }
  SpeechSynthesizer& speech_synthesizer() override { return synthesizer_; }
  UpdateInstaller& update_installer() override { return installer_; }
  const PathTexts& path_texts() override { return path_texts_; }
  CodeSignatures& code_signatures() override { return signatures_; }
  sim::SimDesktop* sim() override { return nullptr; }

 private:
  std::unique_ptr<X11Input> input_;
  std::unique_ptr<X11Windows> windows_;
  std::unique_ptr<X11Screens> screens_;
  NoTextAutomation automation_;
  QuietSessionEvents session_;
  std::unique_ptr<keyring::DataFolderSecrets> secrets_;
  XdgFolders folders_;
  local::FileRegistry settings_;
  AutostartRegistry registry_;
  LinuxSystem system_;
  XdgOpener opener_;
  local::PosixProcesses processes_;
  AlsaAudioOut audio_;
  PocketsphinxRecognizer recognizer_;
  EspeakSynthesizer synthesizer_;
  PosixPathTexts path_texts_;
  local::UnsupportedUpdateInstaller installer_;
  local::UnsupportedCodeSignatures signatures_;
  // Last: it posts to the input side's queues until it is gone.
  std::unique_ptr<X11Clipboard> clipboard_;
};

}  // namespace tavrelo::platform::x11
