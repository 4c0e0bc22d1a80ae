#include "activity/worker/focus_session.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "activity/worker/topic_cluster.h"
#include "utils/utf8.h"

namespace tavrelo::activity {
namespace {

constexpr std::string_view kChangedFilesPrefix = "changed_files:";
constexpr std::string_view kKeystrokesPrefix = "keystrokes:";
constexpr std::uint32_t kKeystrokeSignal = 100;
constexpr float kDeepWorkRatio = 0.4F;
constexpr std::uint32_t kDistractedSwitches = 6;

// The whole text as an unsigned 32-bit decimal.
std::optional<std::uint32_t> parse_u32(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::uint64_t output_signals(const RawActivityEvent& event) {
  if (event.event_type == "file_modified") return 1;
  if (event.event_type == "git_signal" && event.event_value &&
      event.event_value->starts_with(kChangedFilesPrefix)) {
    return parse_u32(std::string_view(*event.event_value).substr(kChangedFilesPrefix.size())).value_or(0);
  }
  return 0;
}

// The first ";"-separated part of an input-density value that names keystrokes holds at least 100.
bool has_keystroke_signal(const RawActivityEvent& event) {
  if (event.event_type != "input_density" || !event.event_value) return false;
  std::string_view rest = *event.event_value;
  for (;;) {
    const std::size_t cut = rest.find(';');
    const std::string_view part = rest.substr(0, cut);
    if (part.starts_with(kKeystrokesPrefix)) {
      const auto count = parse_u32(part.substr(kKeystrokesPrefix.size()));
      return count && *count >= kKeystrokeSignal;
    }
    if (cut == std::string_view::npos) return false;
    rest.remove_prefix(cut + 1);
  }
}

bool has_entertainment_signal(const RawActivityEvent& event) {
  return event.event_type == "active_window" && event.event_value &&
         event.event_value->find("category:Entertainment") != std::string::npos;
}

std::optional<std::string> first_app_name(std::span<const RawActivityEvent> events) {
  for (const auto& event : events) {
    const std::string_view name = utf8::trim_white_space(event.app_name);
    if (!name.empty()) return std::string(name);
  }
  return std::nullopt;
}

bool any_of(std::span<const RawActivityEvent> events, bool (*signal)(const RawActivityEvent&)) {
  for (const auto& event : events) {
    if (signal(event)) return true;
  }
  return false;
}

}  // namespace

std::uint32_t count_context_switches(std::span<const RawActivityEvent> events) {
  std::uint32_t switches = 0;
  const std::string* remembered = nullptr;
  for (const auto& event : events) {
    if (remembered == nullptr || *remembered != event.app_name) {
      ++switches;
      remembered = &event.app_name;
    }
  }
  return switches;
}

DerivedSession derive_focus_session(std::span<const RawActivityEvent> events) {
  std::uint64_t output = 0;
  for (const auto& event : events) output += output_signals(event);
  const std::uint32_t switches = count_context_switches(events);
  const float ratio = static_cast<float>(output) / static_cast<float>(events.size());

  DerivedSession session;
  session.session_start = events.front().timestamp_start;
  session.session_end = events.back().timestamp_end;
  if (ratio >= kDeepWorkRatio && any_of(events, has_keystroke_signal)) {
    session.focus_session_type = FocusSessionType::DeepWork;
  } else if (any_of(events, has_entertainment_signal) && switches >= kDistractedSwitches) {
    session.focus_session_type = FocusSessionType::Distracted;
  } else {
    session.focus_session_type = FocusSessionType::LightWork;
  }
  session.project_tag = first_app_name(events);
  session.topic_cluster = topic_cluster(events);
  constexpr auto kMaxCount = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  session.context_switch_count = static_cast<std::int32_t>(std::min<std::uint64_t>(switches, kMaxCount));
  session.output_counter = static_cast<std::int32_t>(std::min(output, kMaxCount));
  session.evidence_density_score = ratio;
  return session;
}

}  // namespace tavrelo::activity
