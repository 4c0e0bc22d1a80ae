#pragma once

#include "platform/types.h"

// Thread ids the platform gives to threads: the program's own threads and (on the simulated
// desktop) the simulated applications' threads draw from one counter, so an id never names two
// threads.
namespace tavrelo::platform {

// The calling thread's id, given on first use.
ThreadId current_thread_id();
// A fresh id for a thread that is not the caller (a simulated application's thread).
ThreadId allocate_thread_id();

}  // namespace tavrelo::platform
