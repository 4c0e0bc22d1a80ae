#pragma once

#include <functional>
#include <string>

typedef struct _GtkWidget GtkWidget;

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
  bool developer_extras = false;
  // A link or a new window leading away from the allowed origins; opened by the user's browser.
  std::function<void(const std::string& url)> open_elsewhere;
};

// A web view (floating reference) loading `policy.home`. Navigation away from the allowed
// origins, new windows and permission requests are refused. `policy` must outlive the view.
GtkWidget* make_web_view(const WebViewPolicy& policy);

}  // namespace tavrelo::host
