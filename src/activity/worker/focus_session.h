#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "activity/model/activity_records.h"

// The focus session the worker derives from a batch of recent raw events.
namespace tavrelo::activity {

// Counts the changes of app along the events; the first event always counts, so one app gives 1
// and an empty batch 0.
std::uint32_t count_context_switches(std::span<const RawActivityEvent> events);

// The session over `events` (oldest first, at least one): output signals, switches, the kind of
// focus, the first named app and the topic shared between apps. blocker_signal stays empty.
DerivedSession derive_focus_session(std::span<const RawActivityEvent> events);

}  // namespace tavrelo::activity
