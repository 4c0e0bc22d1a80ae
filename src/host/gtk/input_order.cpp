#include "host/gtk/input_order.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "host/gtk/page_address.h"

namespace tavrelo::host {

const char* const kInputSeenScript =
    "(function () {"
    " var seen = { keys: 0, presses: 0 };"
    " function count(kind) { return function (event) { if (event.isTrusted) seen[kind] += 1; }; }"
    " addEventListener('keydown', count('keys'), true);"
    " addEventListener('keyup', count('keys'), true);"
    " addEventListener('mousedown', count('presses'), true);"
    " Object.defineProperty(window, '__tavreloInputSeen', {"
    "   get: function () { return { keys: seen.keys, presses: seen.presses }; } });"
    "})();";

namespace {

constexpr const char* kStateKey = "tavrelo-input-order";
constexpr const char* kInputSeenQuery = "window.__tavreloInputSeen";
// How soon the page is asked again while input waits.
constexpr guint kAskAgainMs = 10;
// How long the page may go without taking anything before the held input goes on anyway: only a
// page that stopped taking input (or input it never counts) waits so long.
constexpr gint64 kStallLimitUs = 2 * G_USEC_PER_SEC;

struct InputCounts {
  std::uint64_t keys = 0;     // key presses and releases
  std::uint64_t presses = 0;  // button presses
};

// A key event the view passed on, told apart from others by what the server stamped on it.
struct KeyStamp {
  GdkEventType type;
  guint32 time;
  guint16 keycode;
  bool operator==(const KeyStamp&) const = default;
};

// The engine hands a key the page left unhandled back to the window (for its shortcuts), through
// the view again: the last keys passed are remembered to let those through as they are.
constexpr std::size_t kRememberedKeys = 64;

struct GdkEventFree {
  void operator()(GdkEvent* event) const { gdk_event_free(event); }
};
using HeldEvent = std::unique_ptr<GdkEvent, GdkEventFree>;

// Lives in the view's data, so it ends with the view; the calls that come back later (the page's
// answer, the timer) each hold a reference to the view.
struct InputOrder {
  std::string own_origin;
  bool own_document = false;  // the document is one of the program's pages
  InputCounts given;          // passed on to the current document
  InputCounts seen;           // what the document last said it had seen
  std::deque<KeyStamp> passed_keys;
  std::deque<HeldEvent> held;
  gint64 last_progress_us = 0;  // when held input was last passed on or the page last took something
  bool asking = false;          // a question or a timer is under way
  bool replaying = false;
};

bool is_key(GdkEventType type) {
  return type == GDK_KEY_PRESS || type == GDK_KEY_RELEASE;
}

// What keeps its place behind held input. The toolkit's double and triple presses come after a
// plain press each and are not counted: the page sees one press for each plain one.
bool is_ordered_input(GdkEventType type) {
  switch (type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_SCROLL:
      return true;
    default:
      return false;
  }
}

// A key waits for the presses passed before it, a press for the keys.
bool must_wait(const InputOrder& order, GdkEventType type) {
  if (is_key(type)) return order.given.presses > order.seen.presses;
  if (type == GDK_BUTTON_PRESS) return order.given.keys > order.seen.keys;
  return false;
}

KeyStamp stamp_of(const GdkEvent* event) {
  return {event->type, event->key.time, event->key.hardware_keycode};
}

void count_given(InputOrder& order, const GdkEvent* event) {
  if (event->type == GDK_BUTTON_PRESS) ++order.given.presses;
  if (!is_key(event->type)) return;
  ++order.given.keys;
  order.passed_keys.push_back(stamp_of(event));
  if (order.passed_keys.size() > kRememberedKeys) order.passed_keys.pop_front();
}

// Takes a key the view passed on before off the list: true when `event` is one.
bool handed_back(InputOrder& order, const GdkEvent* event) {
  if (!is_key(event->type)) return false;
  const auto passed = std::find(order.passed_keys.begin(), order.passed_keys.end(), stamp_of(event));
  if (passed == order.passed_keys.end()) return false;
  order.passed_keys.erase(passed);
  return true;
}

InputOrder& order_of(GtkWidget* view) {
  return *static_cast<InputOrder*>(g_object_get_data(G_OBJECT(view), kStateKey));
}

void ask_page(GtkWidget* view);

gboolean ask_again(gpointer data) {
  GtkWidget* view = GTK_WIDGET(data);
  order_of(view).asking = false;
  ask_page(view);
  return G_SOURCE_REMOVE;
}

// Passes the held input on in its order, up to an event that must still wait.
void pass_held_input(GtkWidget* view) {
  InputOrder& order = order_of(view);
  while (!order.held.empty()) {
    if (must_wait(order, order.held.front()->type)) {
      if (g_get_monotonic_time() - order.last_progress_us < kStallLimitUs) {
        order.asking = true;
        g_timeout_add_full(G_PRIORITY_DEFAULT, kAskAgainMs, ask_again, g_object_ref(view), g_object_unref);
        return;
      }
      order.seen = order.given;  // the page will not see them: count again from here
    }
    HeldEvent event = std::move(order.held.front());
    order.held.pop_front();
    order.last_progress_us = g_get_monotonic_time();
    if (!gtk_widget_get_realized(view)) continue;  // the window went: its input goes with it
    order.replaying = true;
    gtk_widget_event(view, event.get());
    order.replaying = false;
  }
}

std::uint64_t count_in(JSCValue* answer, const char* name) {
  JSCValue* count = jsc_value_object_get_property(answer, name);
  const auto value = jsc_value_is_number(count) ? static_cast<std::uint64_t>(jsc_value_to_double(count)) : 0;
  g_object_unref(count);
  return value;
}

void on_input_seen(GObject* source, GAsyncResult* result, gpointer) {
  GtkWidget* view = GTK_WIDGET(source);
  InputOrder& order = order_of(view);
  order.asking = false;
  JSCValue* answer = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
  if (answer != nullptr && jsc_value_is_object(answer)) {
    const InputCounts seen{count_in(answer, "keys"), count_in(answer, "presses")};
    if (seen.keys > order.seen.keys || seen.presses > order.seen.presses)
      order.last_progress_us = g_get_monotonic_time();
    order.seen = seen;
  } else {
    order.seen = order.given;  // a document that cannot say: nothing to wait for
  }
  if (answer != nullptr) g_object_unref(answer);
  pass_held_input(view);
}

void ask_page(GtkWidget* view) {
  InputOrder& order = order_of(view);
  if (order.asking) return;
  if (!gtk_widget_get_realized(view)) {  // the window went: its input goes with it
    order.held.clear();
    return;
  }
  order.asking = true;
  // The answer holds a reference to the view until it comes.
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), kInputSeenQuery, -1, nullptr, nullptr, nullptr,
                                      on_input_seen, nullptr);
}

gboolean keep_in_order(GtkWidget* view, GdkEvent* event, gpointer data) {
  auto& order = *static_cast<InputOrder*>(data);
  if (!order.own_document || !is_ordered_input(event->type) || handed_back(order, event)) return FALSE;
  if (order.replaying || (order.held.empty() && !must_wait(order, event->type))) {
    count_given(order, event);
    return FALSE;
  }
  if (order.held.empty()) order.last_progress_us = g_get_monotonic_time();
  order.held.emplace_back(gdk_event_copy(event));
  ask_page(view);
  return TRUE;
}

// A new document counts from nothing; input held for the old one goes on. Only the program's own
// pages count: their documents have no frames of other documents.
void count_from_new_document(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto& order = *static_cast<InputOrder*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  order.own_document = uri != nullptr && origin_of(uri) == order.own_origin;
  order.given = {};
  order.seen = {};
  order.passed_keys.clear();
  if (!order.asking) pass_held_input(GTK_WIDGET(view));
}

}  // namespace

void keep_input_in_order(GtkWidget* view, std::string own_origin) {
  // Owned by the view's data from here on.
  InputOrder* order = std::make_unique<InputOrder>().release();
  order->own_origin = origin_of(own_origin);
  g_object_set_data_full(G_OBJECT(view), kStateKey, order,
                         [](gpointer data) { std::unique_ptr<InputOrder>(static_cast<InputOrder*>(data)); });
  g_signal_connect(view, "event", G_CALLBACK(keep_in_order), order);
  g_signal_connect(view, "load-changed", G_CALLBACK(count_from_new_document), order);
}

}  // namespace tavrelo::host
