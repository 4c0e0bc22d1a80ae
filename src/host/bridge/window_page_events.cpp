#include "host/bridge/window_page_events.h"

namespace tavrelo::host {

namespace {

Json drag_drop_payload(const std::string& label, const DragDrop& drop) {
  Json payload{{"label", label}, {"type", drag_drop_stage_name(drop.stage)}, {"paths", drop.paths}};
  if (drop.position) payload["position"] = Json{{"x", drop.position->x}, {"y", drop.position->y}};
  return payload;
}

}  // namespace

std::optional<PageEvent> page_event_for(const WindowEvent& event) {
  switch (event.kind()) {
    case WindowEventKind::focus_changed:
      return PageEvent{std::string(kFocusChangedEvent),
                       Json{{"label", event.label()}, {"focused", event.focused()}}};
    case WindowEventKind::drag_drop:
      return PageEvent{std::string(kDragDropEvent), drag_drop_payload(event.label(), event.drag_drop())};
    case WindowEventKind::close_requested:
    case WindowEventKind::destroyed:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tavrelo::host
