#include "platform/x11/x11_platform.h"

#include <array>
#include <cstdlib>

#include "platform/keyring/libsecret_keyring.h"

namespace tavrelo::platform::x11 {

namespace {

struct RequiredExtension {
  const char* server_name;
  const char* shown_as;
};

constexpr std::array<RequiredExtension, 5> kRequiredExtensions{{
    {"RECORD", "RECORD"},
    {"XTEST", "XTEST"},
    {"XFIXES", "XFIXES"},
    {"RANDR", "RANDR"},
    {"XKEYBOARD", "XKB"},
}};

}  // namespace

Result<std::string> x11_desktop_available() {
  const char* display_name = std::getenv("DISPLAY");
  if (!display_name || *display_name == '\0') return Error("DISPLAY is not set");
  TAVRELO_ASSIGN_OR_RETURN(const auto connection, X11Connection::open(display_name, "the desktop check"));
  std::string missing;
  for (const auto& extension : kRequiredExtensions) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(connection->display(), extension.server_name, &opcode, &event, &error)) continue;
    missing += missing.empty() ? "" : ", ";
    missing += extension.shown_as;
  }
  if (!missing.empty()) return Error("The X server on " + std::string(display_name) + " lacks " + missing);
  return std::string(display_name);
}

Result<std::unique_ptr<X11Platform>> X11Platform::assemble(const std::string& display_name,
                                                           PlatformOptions options,
                                                           std::unique_ptr<X11Input> input) {
  if (options.data_dir.empty()) return Error("The X11 desktop needs a data folder");
  if (!options.clock) return Error("The X11 desktop needs a clock");
  TAVRELO_ASSIGN_OR_RETURN(auto window_connection, X11Connection::open(display_name, "the window queries"));
  TAVRELO_ASSIGN_OR_RETURN(auto screen_connection, X11Connection::open(display_name, "the screen queries"));
  TAVRELO_ASSIGN_OR_RETURN(auto clipboard,
                           X11Clipboard::open(display_name, input->messaging(), options.clock));
  return std::make_unique<X11Platform>(
      options, std::move(input), std::make_unique<X11Windows>(std::move(window_connection)),
      std::move(clipboard), std::make_unique<X11Screens>(std::move(screen_connection)));
}

X11Platform::X11Platform(const PlatformOptions& options, std::unique_ptr<X11Input> input,
                         std::unique_ptr<X11Windows> windows, std::unique_ptr<X11Clipboard> clipboard,
                         std::unique_ptr<X11Screens> screens)
    : input_(std::move(input)),
      windows_(std::move(windows)),
      screens_(std::move(screens)),
      secrets_(keyring::DataFolderSecrets::open(options.data_dir, keyring::connect_secret_service)),
      settings_(options.data_dir / "registry.json"),
      registry_(settings_, default_autostart_folder()),
      clipboard_(std::move(clipboard)) {}

// The clipboard goes first: it releases the selection and stops posting to the input side.
X11Platform::~X11Platform() {
  clipboard_.reset();
}

}  // namespace tavrelo::platform::x11
