#include "host/gtk/web_view.h"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <system_error>

#include "host/gtk/input_order.h"
#include "host/gtk/page_address.h"

namespace tavrelo::host {

namespace {

// The view a content manager belongs to: each view has its own manager.
constexpr const char* kViewOfManagerKey = "tavrelo-view";

// Reports two frames on: the first animation frame comes before the next paint, the second
// after it.
constexpr const char* kPaintedFrameProbe =
    "requestAnimationFrame(function () { requestAnimationFrame(function () {"
    " window.webkit.messageHandlers.tavreloWindow.postMessage({ painted: true }); }); });";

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

// Drawing with GL needs a graphics processor's render node; without one, GL is emulated on the
// processor at a far higher cost in time and memory than drawing without it.
bool has_render_node() {
  std::error_code unreadable;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", unreadable))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

bool shows_own_page(WebKitWebView* view, const WebViewPolicy& policy) {
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  return uri != nullptr && origin_of(uri) == origin_of(policy.server_origin);
}

void on_drawing_message(WebKitUserContentManager* manager, WebKitJavascriptResult* result, gpointer data) {
  const auto& policy = *static_cast<const WebViewPolicy*>(data);
  if (!policy.drawing) return;
  char* json = jsc_value_to_json(webkit_javascript_result_get_js_value(result), 0);
  if (json == nullptr) return;
  std::optional<PageDrawing> drawing = parse_page_drawing(json);
  g_free(json);
  if (!drawing) return;
  // Another site could cut its window to any shape: surfaces count from the program's pages only.
  auto* view = static_cast<WebKitWebView*>(g_object_get_data(G_OBJECT(manager), kViewOfManagerKey));
  if (!shows_own_page(view, policy)) drawing->surface.reset();
  policy.drawing(*drawing);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  const auto& policy = *static_cast<const WebViewPolicy*>(data);
  if (!policy.loading) return;
  if (event == WEBKIT_LOAD_STARTED) policy.loading(false);
  if (event == WEBKIT_LOAD_FINISHED) policy.loading(true);
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) {
  const auto& policy = *static_cast<const WebViewPolicy*>(data);
  if (policy.loading) policy.loading(true);
  return FALSE;
}

PagePermission permission_kind(WebKitPermissionRequest* request) {
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return PagePermission::other;
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  const bool sound = webkit_user_media_permission_is_for_audio_device(media);
  const bool picture = webkit_user_media_permission_is_for_video_device(media);
  if (sound && picture) return PagePermission::microphone_and_camera;
  if (picture) return PagePermission::camera;
  return sound ? PagePermission::microphone : PagePermission::other;
}

gboolean decide_permission(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
  const auto& policy = *static_cast<const WebViewPolicy*>(data);
  const bool allowed = policy.permission_allowed && shows_own_page(view, policy) &&
                       policy.permission_allowed(permission_kind(request));
  if (allowed) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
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

WebKitSettings* make_web_view_settings(bool developer_extras, bool gpu_rendering) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, developer_extras);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Media streams exist for the speech overlay's microphone; every request still passes the
  // views' permission decision.
  webkit_settings_set_enable_media_stream(settings, TRUE);
  // Set before any view exists: changed on a live view that shares its process, it ends that process.
  webkit_settings_set_hardware_acceleration_policy(settings, gpu_rendering && has_render_node()
                                                                 ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                                                 : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

GtkWidget* make_web_view(const WebViewPolicy& policy, const SharedWebViewParts& shared) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  // Patterns name a host without its port; the identity script checks the port itself.
  const std::string own_pages = policy.server_origin.substr(0, policy.server_origin.rfind(':')) + "/*";
  const char* const own_origin[] = {own_pages.c_str(), nullptr};
  add_script(manager, policy.identity_script, own_origin);
  add_script(manager, policy.initialization_script, nullptr);
  add_script(manager, kInputSeenScript, own_origin);
  auto* data = const_cast<WebViewPolicy*>(&policy);
  g_signal_connect(manager, (std::string("script-message-received::") + kPageDrawingChannel).c_str(),
                   G_CALLBACK(on_drawing_message), data);
  webkit_user_content_manager_register_script_message_handler(manager, kPageDrawingChannel);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager, "settings",
                                            shared.settings, "related-view", shared.related, nullptr));
  g_object_set_data(G_OBJECT(manager), kViewOfManagerKey, view);
  g_object_unref(manager);
  if (policy.transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &clear);
  }
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), data);
  g_signal_connect(view, "permission-request", G_CALLBACK(decide_permission), data);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), data);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), data);
  keep_input_in_order(view, policy.server_origin);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), policy.home.c_str());
  return view;
}

void send_page_event(GtkWidget* view, const WebViewPolicy& policy, const std::string& data) {
  auto* web_view = WEBKIT_WEB_VIEW(view);
  if (!shows_own_page(web_view, policy)) return;
  static const std::string body = std::string("window.") + kPageEventReceiver + "?.(data);";
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "data", g_variant_new_string(data.c_str()));
  webkit_web_view_call_async_javascript_function(web_view, body.c_str(), -1,
                                                 g_variant_builder_end(&arguments), nullptr, nullptr, nullptr,
                                                 nullptr, nullptr);
}

void ask_for_painted_frame(GtkWidget* view) {
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), kPaintedFrameProbe, -1, nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace tavrelo::host
