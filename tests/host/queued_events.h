#pragma once

#include <vector>

#include "host/bridge/event_hub.h"

namespace tavrelo::host::tests {

// Takes what is queued now without waiting.
std::vector<PageEvent> drain(EventSubscription& subscription);

}  // namespace tavrelo::host::tests
