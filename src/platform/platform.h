#pragma once

// Room src/platform: desktop facility interfaces, backends. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/audio_out.h"
#include "platform/clipboard.h"
#include "platform/code_signatures.h"
#include "platform/credential_store.h"
#include "platform/data_protection.h"
#include "platform/input_hooks.h"
#include "platform/input_injection.h"
#include "platform/keyboard_layout.h"
#include "platform/known_folders.h"
#include "platform/message_queue.h"
#include "platform/opener.h"
#include "platform/path_texts.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/screen_capture.h"
#include "platform/screens.h"
#include "platform/session_events.h"
#include "platform/speech_recognizer.h"
#include "platform/speech_synthesizer.h"
#include "platform/system_info.h"
#include "platform/text_automation.h"
#include "platform/update_installer.h"
#include "platform/window_manager.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::platform {

namespace sim {
class SimDesktop;
}

struct PlatformOptions {
  // The program's data folder: the data-protection key lives in its ".keys" folder.
  std::filesystem::path data_dir;
  // The simulated user's profile: known folders, the temp folder and the registry file lie
  // below it. Only the sim backend reads it; the x11 backend uses the user's XDG folders.
  std::filesystem::path profile_root;
  std::shared_ptr<Clock> clock = process_clock_handle();
};

// Owns one implementation of every facility, all from one backend. Created once at start-up;
// the facilities live as long as the Platform.
class Platform {
 public:
  virtual ~Platform() = default;

  virtual Messaging& messaging() = 0;
  virtual InputHooks& hooks() = 0;
  virtual KeyboardLayout& keyboard() = 0;
  virtual InputInjection& injection() = 0;
  virtual WindowManager& windows() = 0;
  virtual Clipboard& clipboard() = 0;
  virtual TextAutomation& automation() = 0;
  virtual SessionEvents& session_events() = 0;
  virtual DataProtection& data_protection() = 0;
  virtual CredentialStore& credentials() = 0;
  virtual KnownFolders& known_folders() = 0;
  virtual Registry& registry() = 0;
  virtual SystemInfo& system() = 0;
  virtual Opener& opener() = 0;
  virtual Processes& processes() = 0;
  virtual Screens& screens() = 0;
  virtual ScreenCapture& screen_capture() = 0;
  virtual AudioOut& audio() = 0;
  virtual SpeechRecognizer& speech_recognizer() = 0;
  virtual SpeechSynthesizer& speech_synthesizer() = 0;
  virtual UpdateInstaller& update_installer() = 0;
  // How paths are written where the user sees or types them.
  virtual const PathTexts& path_texts() = 0;
  virtual CodeSignatures& code_signatures() = 0;

  // The simulated desktop's control surface; null for backends that drive a real desktop.
  virtual sim::SimDesktop* sim() = 0;
};

// "sim" (the simulated desktop) or "x11" (the X server named by DISPLAY).
Result<std::unique_ptr<Platform>> make_platform(std::string_view backend, PlatformOptions options);

}  // namespace tavrelo::platform
