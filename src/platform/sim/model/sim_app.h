#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard_layout.h"
#include "platform/keys.h"
#include "platform/sim/model/bounded_log.h"
#include "platform/sim/model/text_box.h"
#include "platform/text_automation.h"
#include "platform/types.h"
#include "utils/json.h"

namespace tavrelo::platform::sim {

// What a simulated application is: its process, its window and its focused text field.
struct AppSetup {
  std::string exe_name;  // e.g. "notepad.exe"
  // The full image path; empty: "C:\Program Files\Apps\" + exe_name.
  std::string exe_path;
  std::u16string title;
  bool terminal = false;     // pastes only text; no text automation
  bool elevated = false;     // its process cannot be opened
  bool own_process = false;  // a window of the program itself
  // A window of the program that shows one of its pages: keys and clicks reach the page, never a
  // text box of the desktop's.
  bool program_page = false;
  bool text_automation = true;
  PasswordVerdict password = PasswordVerdict::not_password;
  // The focus window's class as the GUI focus query names it; none: the query names no window.
  std::optional<std::u16string> focus_class = u"Edit";
  bool password_style = false;  // the focus window has the password edit style
  LayoutId layout = layout::kUnitedStates;
  std::optional<std::string> browser_address;   // the address bar's text
  std::optional<std::string> browser_document;  // the page document's value
  Rect area{100, 100, 900, 700};                // on the desktop, in physical pixels
};

struct AppInfo {
  WindowHandle window = 0;
  ProcessId pid = 0;
  ThreadId thread = 0;
};

// One injected record that reached an application, with the number of the injection call that
// sent it.
struct InjectedRecord {
  std::uint64_t call = 0;
  InputRecord record;
  Json to_json() const;
};

// What a paste gave the application: the format it took ("text", "html", "image", "files") and
// whether it could use it.
struct PasteEvent {
  std::string format;
  std::string detail;  // image size "WxH", or the number of files
  bool accepted = true;
  Json to_json() const;
};

// What an application's logs keep of a long run.
inline constexpr std::size_t kKeptInjectedRecords = 10000;
inline constexpr std::size_t kKeptPasteEvents = 1000;

struct SimApp {
  AppInfo info;
  AppSetup setup;
  bool visible = true;
  std::uint64_t activated = 0;  // when it last came to the front (a running count); 0: never
  TextBox box;
  BoundedLog<InjectedRecord> injections{kKeptInjectedRecords};
  BoundedLog<PasteEvent> pastes{kKeptPasteEvents};
  std::optional<char16_t> pending_high_surrogate;
  std::optional<char16_t> pending_accent;
};

}  // namespace tavrelo::platform::sim
