#pragma once

#include <functional>
#include <string>

#include "host/desktop/page_permissions.h"
#include "host/gtk/page_drawing.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitSettings WebKitSettings;

namespace tavrelo::host {

// Where a window's web view may go and what it is given before its pages run.
struct WebViewPolicy {
  std::string server_origin;  // "http://127.0.0.1:{port}"
  std::string home;           // the address the window loads
  // Runs first in the documents of the page server's origin only.
  std::string identity_script;
  // Runs first in every document of the main frame (the window's own initialisation script).
  std::string initialization_script;
  bool transparent = false;
  // A link or a new window leading away from the allowed origins; opened by the user's browser.
  std::function<void(const std::string& url)> open_elsewhere;
  // What the page reports of its drawing. A surface is passed on only from the page server's
  // own pages; any page may say that it painted.
  std::function<void(const PageDrawing& drawing)> drawing;
  // A document started loading (false), or finished or failed to (true).
  std::function<void(bool finished)> loading;
  // Whether the page may have what it asks for; unset: every request is refused. Asked only for
  // the page server's own pages.
  std::function<bool(PagePermission kind)> permission_allowed;
};

// The settings every view of the program is built with (a new reference): scripts on, file
// access and pop-up windows off, the developer tools when asked for, and drawing with the
// graphics processor only when allowed and the machine has one.
WebKitSettings* make_web_view_settings(bool developer_extras, bool gpu_rendering);

// What a new view shares with the program's other views.
struct SharedWebViewParts {
  WebKitSettings* settings = nullptr;  // from make_web_view_settings
  // A live view of another window: the new view runs its pages in that view's web process, so
  // that every window's pages run in one process.
  GtkWidget* related = nullptr;
};

// A web view (floating reference) loading `policy.home`. Navigation away from the allowed
// origins, new windows and permission requests are refused. `policy` must outlive the view.
GtkWidget* make_web_view(const WebViewPolicy& policy, const SharedWebViewParts& shared);

// The function through which the program's pages take their window's events, one JSON text
// {"event": name, "payload": value} each.
inline constexpr const char* kPageEventReceiver = "__tavreloEvent";

// Hands one event's JSON text to the view's page. Only the page server's own pages get events; a
// page that has no receiver yet (still loading) misses it, as it would before its stream opened.
void send_page_event(GtkWidget* view, const WebViewPolicy& policy, const std::string& data);

// Asks the view's page for one more painted frame: its report comes through `policy.drawing`
// once the page has painted after this call. Pages that cannot run scripts never answer.
void ask_for_painted_frame(GtkWidget* view);

}  // namespace tavrelo::host
