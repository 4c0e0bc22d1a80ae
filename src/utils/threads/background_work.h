#pragma once

#include <memory>

#include "utils/clock.h"

namespace tavrelo::runtime {

// Work that a command starts and that runs on after the command has answered (a Todoist
// follow-up, an import). A one-shot run of a command (`tavrelo invoke`) waits for it before the
// process ends, since the runtime drops queued tasks and aborts running ones at exit.
//
// The work holds its ticket (copies share it) for its whole life, delayed retries included; the
// last copy going away ends it.
using BackgroundTicket = std::shared_ptr<const void>;

// Counts the work from now on. `wait_limit` is how long a waiter gives it, counted from now on
// the process clock.
BackgroundTicket begin_background_work(Clock::Duration wait_limit);

// Waits on the process clock until no ticket is held, or until the latest wait limit of the
// tickets begun so far has passed. True when nothing is left running.
bool wait_for_background_work();

}  // namespace tavrelo::runtime
