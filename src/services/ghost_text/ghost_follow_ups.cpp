#include "services/ghost_text/ghost_follow_ups.h"

#include "services/magic_menu/window_services.h"
#include "snippets/snippet_hooks.h"

namespace tavrelo::ghost_text {

namespace {

class ProgramGhostWindowSide final : public GhostWindowSide {
 public:
  explicit ProgramGhostWindowSide(std::shared_ptr<magic_menu::WindowServices> services)
      : services_(std::move(services)) {}

  void show_overlay() override {
    (void)services_->overlays.show_overlay_window(magic_menu::PopupWindowKind::ghost_text_overlay);
  }
  void hide_overlay() override {
    if (services_->windows.exists(kGhostOverlayLabel)) (void)services_->windows.hide(kGhostOverlayLabel);
  }
  void emit_all(std::string_view event, const Json& payload) override { services::emit_all(event, payload); }

 private:
  std::shared_ptr<magic_menu::WindowServices> services_;
};

}  // namespace

std::shared_ptr<GhostWindowSide> program_ghost_window_side() {
  auto services = magic_menu::window_services();
  if (!services) return nullptr;
  return std::make_shared<ProgramGhostWindowSide>(std::move(services));
}

void run_ghost_suggestion_task(const GhostTask& task, Clock& clock, const GhostSources& sources,
                               GhostTextState& state, GhostWindowSide& windows) {
  clock.sleep_for(kGhostDebounce);
  if (task.current_generation() != task.generation) return;
  auto found = find_ghost_text_suggestion(task.buffer, sources, state);
  if (task.current_generation() != task.generation) return;
  if (!found) {
    if (state.active()) dismiss_ghost_suggestion(state, windows);
    return;
  }
  windows.show_overlay();
  windows.emit_all(kGhostSuggestionEvent, Json{{"text", found->text}, {"uuid", found->uuid}});
}

void dismiss_ghost_suggestion(GhostTextState& state, GhostWindowSide& windows) {
  state.clear();
  windows.hide_overlay();
  windows.emit_all(kGhostDismissEvent, Json(nullptr));
}

}  // namespace tavrelo::ghost_text
