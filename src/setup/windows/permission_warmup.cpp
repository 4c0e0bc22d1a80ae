#include "setup/windows/permission_warmup.h"

#include <array>
#include <atomic>

#include "popups/diagnostics.h"
#include "utils/utf8.h"

namespace tavrelo::setup {

namespace {

using magic_menu::PopupWindowKind;

struct WarmedOverlay {
  PopupWindowKind kind;
  std::string_view name;  // in the diagnostic lines
};

// In the order they are warmed up.
constexpr std::array<WarmedOverlay, 3> kWarmedOverlays = {{
    {PopupWindowKind::magic_menu, "magic"},
    {PopupWindowKind::clipboard_menu, "clipboard"},
    {PopupWindowKind::ai_creator_menu, "ai creator"},
}};

void note(std::string_view message) {
  magic_menu::write_magic_menu_diagnostic(kWarmupDiagnosticCategory, message);
}

std::string_view flag(bool value) {
  return value ? "true" : "false";
}

std::string label_of(PopupWindowKind kind) {
  return std::string(magic_menu::window_spec(kind).label);
}

}  // namespace

WarmupReason warmup_reason(std::string_view running_version,
                           const std::optional<std::string>& stored_version) {
  const std::string_view stored =
      stored_version ? utf8::trim_white_space(*stored_version) : std::string_view();
  if (stored.empty()) return WarmupReason::first_install;
  if (stored == utf8::trim_white_space(running_version)) return WarmupReason::already_completed;
  return WarmupReason::version_change;
}

std::string_view warmup_reason_diagnostic_name(WarmupReason reason) {
  return reason == WarmupReason::version_change ? "VersionChange" : "FirstInstall";
}

std::string_view warmup_reason_payload_name(WarmupReason reason) {
  return reason == WarmupReason::version_change ? "version_change" : "first_install";
}

// The steps of one run, chained by delays on the runtime. Every step and every main-thread
// request goes through the owner's gate, which also keeps them from running at the same time:
// the visibility flags need no lock of their own.
class PermissionWarmup::Run : public std::enable_shared_from_this<Run> {
 public:
  Run(WarmupServices& services, runtime::Runtime& runtime, TaskGate gate, std::string version,
      WarmupReason reason, std::vector<std::string> shortcut_failures)
      : services_(services),
        runtime_(runtime),
        gate_(std::move(gate)),
        version_(std::move(version)),
        reason_(reason),
        shortcut_failures_(std::move(shortcut_failures)) {}

  void start() {
    after(kWarmupStartDelay, [self = shared_from_this()] { self->begin(); });
  }

 private:
  // The answer of one show request: the first of the answer and the time-out settles it.
  struct PendingAnswer {
    std::atomic<bool> settled{false};
    runtime::AbortHandle timeout;
  };

  runtime::AbortHandle after(Clock::Duration wait, std::function<void()> step) {
    return runtime_.delay(
        wait, [guarded = gate_.guard(std::move(step))](const runtime::AbortHandle&) { guarded(); });
  }

  void begin() {
    note("started version=" + version_ + " reason=" + std::string(warmup_reason_diagnostic_name(reason_)));
    if (!shortcut_failures_.empty()) {
      note("aborted due to shortcut registration errors: " + utf8::join(shortcut_failures_, "; "));
      return;
    }
    // The pages hear of the run once the main window is in front. A main thread that takes no
    // work leaves the window as it is; the menus' requests will report it.
    Status queued = services_.run_on_main(gate_.guard([self = shared_from_this()] {
      self->services_.show_main_window();
      self->announce();
    }));
    if (!queued) announce();
  }

  void announce() {
    const Json payload{{"version", version_}, {"reason", warmup_reason_payload_name(reason_)}};
    if (Status emitted = services_.emit_to_all(kWarmupStartedEvent, payload); !emitted)
      note("failed to emit warmup event: " + emitted.error_text());
    after(kWarmupEventSettleTime, [self = shared_from_this()] { self->warm_up(0); });
  }

  // Queues the show of overlay `index` on the main thread and waits for its answer at most
  // kWarmupAnswerTimeout.
  void warm_up(std::size_t index) {
    const std::string label = label_of(kWarmedOverlays[index].kind);
    auto pending = std::make_shared<PendingAnswer>();
    pending->timeout = after(kWarmupAnswerTimeout, [self = shared_from_this(), index, pending, label] {
      self->settle(index, *pending,
                   Error("timed out waiting for " + label + " warmup: no answer within 5 s"));
    });
    Status queued = services_.run_on_main(gate_.guard([self = shared_from_this(), index, pending] {
      self->settle(index, *pending, self->services_.show_overlay(kWarmedOverlays[index].kind));
    }));
    if (!queued)
      settle(index, *pending,
             Error("failed to dispatch " + label + " warmup to main thread: " + queued.error_text()));
  }

  void settle(std::size_t index, PendingAnswer& pending, Result<bool> answer) {
    if (pending.settled.exchange(true)) return;
    pending.timeout.abort();
    if (!answer) {
      note(std::string(kWarmedOverlays[index].name) + " overlay warmup failed: " + answer.error_text());
      return;
    }
    visible_[index] = *answer;
    after(kWarmupOverlayDwell, [self = shared_from_this(), index] {
      self->hide_after_warmup(kWarmedOverlays[index].kind);
      if (index + 1 < kWarmedOverlays.size()) {
        self->warm_up(index + 1);
      } else {
        self->finish();
      }
    });
  }

  void hide_after_warmup(PopupWindowKind kind) {
    const std::string label = label_of(kind);
    Status queued = services_.run_on_main(gate_.guard([&services = services_, label] {
      if (Status hidden = services.hide_window(label); !hidden)
        note("failed to hide " + label + " after warmup: " + hidden.error_text());
    }));
    if (!queued) note("failed to dispatch " + label + " hide after warmup: " + queued.error_text());
  }

  void finish() {
    const bool all_visible = visible_[0] && visible_[1] && visible_[2];
    if (!shortcut_failures_.empty() || !all_visible) {
      note("not completed magic_visible=" + std::string(flag(visible_[0])) + " clipboard_visible=" +
           std::string(flag(visible_[1])) + " aicreator_visible=" + std::string(flag(visible_[2])));
      return;
    }
    if (Status stored = services_.write_preference(kWarmupVersionPreference, version_); !stored) {
      note("failed to persist completion marker: " + stored.error_text());
      return;
    }
    note("completed version=" + version_);
  }

  WarmupServices& services_;
  runtime::Runtime& runtime_;
  TaskGate gate_;
  const std::string version_;
  const WarmupReason reason_;
  const std::vector<std::string> shortcut_failures_;
  std::array<bool, kWarmedOverlays.size()> visible_{};
};

PermissionWarmup::PermissionWarmup(std::unique_ptr<WarmupServices> services, runtime::Runtime& runtime,
                                   std::string version, WarmupReason reason,
                                   std::vector<std::string> shortcut_failures)
    : services_(std::move(services)) {
  std::make_shared<Run>(*services_, runtime, gate_, std::move(version), reason, std::move(shortcut_failures))
      ->start();
}

PermissionWarmup::~PermissionWarmup() {
  gate_.close();
}

void skip_permission_warmup(std::string_view version) {
  note("skipped version=" + std::string(version) + " desktop asks no permissions");
}

std::unique_ptr<PermissionWarmup> start_permission_warmup(std::unique_ptr<WarmupServices> services,
                                                          runtime::Runtime& runtime, std::string version,
                                                          std::vector<std::string> shortcut_failures) {
  // An unreadable marker counts as none: the run repeats rather than being skipped.
  Result<std::optional<std::string>> stored = services->read_preference(kWarmupVersionPreference);
  const WarmupReason reason = warmup_reason(version, stored ? *stored : std::nullopt);
  if (reason == WarmupReason::already_completed) {
    note("skipped version=" + version + " already completed");
    return nullptr;
  }
  return std::make_unique<PermissionWarmup>(std::move(services), runtime, std::move(version), reason,
                                            std::move(shortcut_failures));
}

}  // namespace tavrelo::setup
