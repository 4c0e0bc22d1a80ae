#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::host {

class Dialogs;
class EventHub;
class Opener;
class PathGrants;
class WindowRegistry;

// The framework's own commands ("plugin:{plugin}|{command}") that the host answers itself,
// beside the program's command table. The bridge checks the window's allow-list first; a
// handler gets the label of the calling window (from its token) and the JSON arguments.
class FrameworkCommands {
 public:
  using Handler = std::function<Result<Json>(std::string_view caller_label, const Json& arguments)>;
  // A command whose answer is bytes, which the bridge sends as they are: a file's bytes as JSON
  // numbers would take about four times their size to send and far longer to parse.
  using BytesHandler =
      std::function<Result<std::string>(std::string_view caller_label, const Json& arguments)>;

  void add(std::string name, Handler handler);
  void add_bytes(std::string name, BytesHandler handler);
  bool handles(std::string_view name) const;
  bool answers_bytes(std::string_view name) const;
  // The handler's answer; an error when no handler of that kind has this name.
  Result<Json> call(std::string_view caller_label, std::string_view name, const Json& arguments) const;
  Result<std::string> call_bytes(std::string_view caller_label, std::string_view name,
                                 const Json& arguments) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
  std::map<std::string, BytesHandler, std::less<>> bytes_handlers_;
};

// "plugin:event|emit" {event, payload?}: the event to every window's page;
// "plugin:event|emit_to" {target, event, payload?}: to the pages of the window labelled
// `target` (a label, or an object with a "label"). Event names hold letters, digits, '-', '/',
// ':' and '_'; names beginning with "tavrelo://" are the host's own window events and are not
// for pages to send.
void add_event_commands(FrameworkCommands& commands, EventHub& events);

// "plugin:window|show", "hide", "set_focus", "unminimize", "close", "is_visible" and
// "start_dragging" (the desktop moves the window with the pointer) {label}: through the registry,
// so that focus and window events follow as for the program's own calls (a close is a close
// request, which the window rules may turn into a hide). "set_position" {label, value:
// {Logical|Physical: {x, y}}}; "current_monitor" and "scale_factor" {label}; "primary_monitor" and
// "available_monitors" (monitors as {name, position, size, workArea, scaleFactor});
// "get_all_windows" (the labels). A page acts on its own window, except that "main" may show,
// focus, un-minimise, place, close and query the pomodoro overlay, and the overlay may show, focus
// and un-minimise "main"; a `label` naming any other window is refused.
void add_window_commands(FrameworkCommands& commands, WindowRegistry& windows);

// "plugin:webview|create_webview_window" {options: {label, url}}: only "main", only for the
// pomodoro overlay at "/?window=pomodoro-overlay"; the program fixes its size and style.
void add_webview_commands(FrameworkCommands& commands, WindowRegistry& windows);

// "plugin:speech-recognition|start" {sessionId, lang} and "stop": the desktop's recognizer for a
// voice session (0: the newest). Each result updates the session's live transcript and goes to
// every page as "speech-recognition://result" {session_id, transcript, alternatives, is_final}.
// A language without a model fails with "language-not-supported".
void add_speech_recognition_commands(FrameworkCommands& commands, EventHub& events);

// "plugin:speech-synthesis|speak" {text, lang?, rate?} -> {duration_ms} and "cancel": the
// machine's own voice, queued on the default output (see speech::HostSynthesis), for pages whose
// web view has no voice of the language.
void add_speech_synthesis_commands(FrameworkCommands& commands);

// "plugin:app|version", "name" and "identifier": the application's identity.
void add_app_commands(FrameworkCommands& commands);

// "plugin:dialog|message" {message, title?, kind?, buttons?} -> "ok" | "cancel" | "yes" | "no";
// "plugin:dialog|open" {options?: {title, filters, defaultPath, multiple, directory}} -> a path, a
// list of paths when `multiple`, or null; "plugin:dialog|save" {options?} -> a path or null.
// Paths the user picks are handed over to the calling window; a saved path becomes a save target.
// A dialog blocks the calling worker until answered; the pages' other calls go on meanwhile.
void add_dialog_commands(FrameworkCommands& commands, Dialogs& dialogs, WindowRegistry& windows,
                         std::shared_ptr<PathGrants> save_targets);

// What the file commands may write: each save target once, for the window that chose it, unless
// it lies in `data_folder` (the program's live files, never written for a page; none when empty).
// A save target written becomes one of `saved_files` (when set), which the window may then open
// once.
struct WritableFiles {
  std::filesystem::path data_folder;
  std::shared_ptr<PathGrants> save_targets;
  std::shared_ptr<PathGrants> saved_files;
};

// "plugin:fs|read_file" {path} -> the bytes (a bytes answer), "plugin:fs|read_text_file"
// {path} -> the UTF-8 text: only for a path handed over to the calling window in this run
// (dropped, picked or opened with the program), and at most 100 MiB; a page never reaches a file
// the user did not hand it. "plugin:fs|write_text_file" {path, contents}: see WritableFiles.
void add_file_commands(FrameworkCommands& commands, const WindowRegistry& windows, WritableFiles writable);

// "plugin:opener|open_path" {path}: opens, once, a file the calling window has just written to a
// path the user chose in its save dialog (the cheat sheet it saved); any other path is refused.
// The file goes through the opener's rule for saved files.
// "plugin:opener|open_url" {url}: hands a "mailto:", "tel:", "http:" or "https:" address to the
// user's default application; any other address is refused with the opener's text.
void add_opener_commands(FrameworkCommands& commands, Opener& opener,
                         std::shared_ptr<PathGrants> saved_files);

}  // namespace tavrelo::host
