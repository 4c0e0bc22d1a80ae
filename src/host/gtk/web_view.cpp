#include "host/gtk/web_view.h"

#include <webkit2/webkit2.h>

#include "host/gtk/page_address.h"

namespace tavrelo::host {

namespace {

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                       gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  const auto& policy = *static_cast<const WebViewPolicy*>(data);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string target = uri ? uri : "";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      may_navigate_to(target, policy.server_origin, policy.home)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  // Only what the user asked for leaves the window; a page cannot open addresses by itself.
  if (policy.open_elsewhere && webkit_navigation_action_is_user_gesture(action))
    policy.open_elsewhere(target);
  return TRUE;
}

gboolean refuse_permission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

void add_script(WebKitUserContentManager* manager, const std::string& source, const char* const* allow_list) {
  if (source.empty()) return;
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

}  // namespace

GtkWidget* make_web_view(const WebViewPolicy& policy) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  // Patterns name a host without its port; the identity script checks the port itself.
  const std::string own_pages = policy.server_origin.substr(0, policy.server_origin.rfind(':')) + "/*";
  const char* const own_origin[] = {own_pages.c_str(), nullptr};
  add_script(manager, policy.identity_script, own_origin);
  add_script(manager, policy.initialization_script, nullptr);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(manager);
  g_object_unref(manager);

  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, policy.developer_extras);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  if (policy.transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &clear);
  }
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), const_cast<WebViewPolicy*>(&policy));
  g_signal_connect(view, "permission-request", G_CALLBACK(refuse_permission), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), policy.home.c_str());
  return view;
}

}  // namespace tavrelo::host
