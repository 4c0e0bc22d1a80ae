#include "host/gtk/gtk_web_windows.h"

#include <webkit2/webkit2.h>

#include <map>
#include <mutex>

#include "database/preference_store.h"
#include "host/bridge/event_hub.h"
#include "host/desktop/opener.h"
#include "host/desktop/page_permissions.h"
#include "host/gtk/gobject_ptr.h"
#include "host/gtk/gtk_web_window.h"
#include "host/gtk/page_address.h"
#include "utils/log.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

namespace {

constexpr std::string_view kGtkWebWindowsLogTarget = "tavrelo::host";

}  // namespace

struct GtkWebWindows::State : std::enable_shared_from_this<State> {
  State(WindowRegistry& windows, MainThread& main_thread, EventHub& events, Opener& opener,
        GtkWebWindowsOptions options)
      : windows(windows),
        main_thread(main_thread),
        events(events),
        opener(opener),
        options(std::move(options)) {}

  // Any thread: the label's window follows the registry, on the main thread.
  void follow(const std::string& label) {
    if (main_thread.is_main_thread()) return apply(label);
    (void)main_thread.run_on_main([weak = weak_from_this(), label] {
      if (auto state = weak.lock()) state->apply(label);
    });
  }

  // Main thread.
  void apply(const std::string& label) {
    const std::optional<WindowState> window = windows.state(label);
    const std::optional<std::string> token = windows.token_of(label);
    auto found = desktop.find(label);
    if (found != desktop.end()) {
      // The same label with another token is a new window built since the last change we saw:
      // its page must be loaded afresh to learn the new token.
      if (window && token == found->second.token) return found->second.window->apply(*window);
      desktop.erase(found);
      std::lock_guard guard(handles_mutex);
      handles.erase(label);
    }
    if (!window || !token) return;
    DesktopWindow built{*token,
                        std::make_unique<GtkWebWindow>(*window, policy_for(*window, *token), actions(),
                                                       SharedWebViewParts{settings.get(), any_web_view()}),
                        PageEventFeed(events, label)};
    built.page_events.subscription->set_waker([&main_thread = main_thread, weak = weak_from_this(), label] {
      (void)main_thread.run_on_main([weak, label] {
        if (auto state = weak.lock()) state->hand_over_events(label);
      });
    });
    {
      std::lock_guard guard(handles_mutex);
      handles[label] = built.window->native_handle();
    }
    desktop.emplace(label, std::move(built));
  }

  // Any thread: the label's desktop window follows the pointer, on the main thread.
  void drag(const std::string& label) {
    (void)main_thread.run_on_main([weak = weak_from_this(), label] {
      auto state = weak.lock();
      if (!state) return;
      auto found = state->desktop.find(label);
      if (found != state->desktop.end()) found->second.window->begin_move_drag();
    });
  }

  // Main thread: the label's queued events go to its page.
  void hand_over_events(const std::string& label) {
    auto found = desktop.find(label);
    if (found == desktop.end()) return;
    EventSubscription& queued = *found->second.page_events.subscription;
    while (std::optional<PageEvent> event = queued.next(transport_clock, Clock::Duration::zero()))
      found->second.window->deliver_event(page_event_data(*event));
  }

  // Every window's view is related to another live one: all pages share one web process.
  GtkWidget* any_web_view() const {
    return desktop.empty() ? nullptr : desktop.begin()->second.window->web_view();
  }

  WebViewPolicy policy_for(const WindowState& window, const std::string& token) {
    WebViewPolicy policy;
    policy.server_origin = options.server_origin;
    policy.home = window_page_address(options.server_origin, window.options);
    policy.identity_script = window_identity_script(options.server_origin, window.options.label, token);
    policy.initialization_script = window.options.initialization_script;
    policy.transparent = window.options.transparent;
    policy.permission_allowed = [label = window.options.label](PagePermission kind) {
      const auto consent = database::preference_or_none("speech_mic_permission");
      return page_permission_granted(label, kind, consent.value_or(""));
    };
    policy.open_elsewhere = [this](const std::string& url) {
      if (auto opened = opener.open_url(url); !opened) {
        log::warn(kGtkWebWindowsLogTarget, "[WINDOWS] A link was not opened: " + opened.error_text());
      }
    };
    return policy;
  }

  DesktopWindowActions actions() {
    const std::weak_ptr<State> weak = weak_from_this();
    return {
        // Outside GTK's handler: closing may destroy the very window that asked.
        .close_requested =
            [this, weak](const std::string& label) {
              (void)main_thread.run_on_main([weak, label] {
                if (auto state = weak.lock()) (void)state->windows.close(label);
              });
            },
        .focus_changed =
            [this](const std::string& label, bool focused) {
              if (focused) {
                (void)windows.set_focus(label);
              } else if (windows.focused_label() == label) {
                // Focus going to another window of ours arrives as that window's focus-in.
                windows.clear_focus();
              }
            },
        .moved = [this](const std::string& label,
                        PhysicalRect rect) { (void)windows.record_desktop_rect(label, rect); },
        .minimized_changed =
            [this](const std::string& label, bool minimized) {
              (void)(minimized ? windows.minimize(label) : windows.unminimize(label));
            },
    };
  }

  WindowRegistry& windows;
  MainThread& main_thread;
  EventHub& events;
  Opener& opener;
  const GtkWebWindowsOptions options;
  const gtk::GObjectPtr<WebKitSettings> settings{
      make_web_view_settings(options.developer_extras, options.gpu_rendering)};
  // A window's own subscription to the pages' events, for as long as its view lives.
  struct PageEventFeed {
    PageEventFeed(EventHub& hub, const std::string& label) : hub(&hub), subscription(hub.subscribe(label)) {}
    PageEventFeed(PageEventFeed&& other) noexcept = default;
    PageEventFeed& operator=(PageEventFeed&&) = delete;
    ~PageEventFeed() {
      if (subscription) hub->unsubscribe(subscription);
    }
    EventHub* hub;
    std::shared_ptr<EventSubscription> subscription;
  };
  struct DesktopWindow {
    std::string token;  // of the registry window it was built for
    std::unique_ptr<GtkWebWindow> window;
    PageEventFeed page_events;
  };
  RealClock transport_clock;  // the hand-over never waits: a transport matter, not program time
  std::map<std::string, DesktopWindow, std::less<>> desktop;  // main thread only
  mutable std::mutex handles_mutex;                           // guards `handles`, read from any thread
  std::map<std::string, std::uint64_t, std::less<>> handles;
};

GtkWebWindows::GtkWebWindows(WindowRegistry& windows, MainThread& main_thread, EventHub& events,
                             Opener& opener, GtkWebWindowsOptions options)
    : state_(std::make_shared<State>(windows, main_thread, events, opener, std::move(options))) {
  // The pages come from the loopback server: caching them for browsing only costs memory.
  webkit_web_context_set_cache_model(webkit_web_context_get_default(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  changes_ = windows.add_change_listener([weak = std::weak_ptr<State>(state_)](const std::string& label) {
    if (auto state = weak.lock()) state->follow(label);
  });
  drags_ = windows.add_drag_listener([weak = std::weak_ptr<State>(state_)](const std::string& label) {
    if (auto state = weak.lock()) state->drag(label);
  });
  for (const std::string& label : windows.labels()) state_->apply(label);
}

GtkWebWindows::~GtkWebWindows() {
  state_->windows.remove_change_listener(changes_);
  state_->windows.remove_drag_listener(drags_);
}

std::optional<std::uint64_t> GtkWebWindows::native_handle(std::string_view label) const {
  std::lock_guard guard(state_->handles_mutex);
  auto found = state_->handles.find(label);
  if (found == state_->handles.end()) return std::nullopt;
  return found->second;
}

}  // namespace tavrelo::host
