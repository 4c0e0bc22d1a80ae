#pragma once

#include "platform/types.h"

// Thread ids of the simulated desktop: the program's threads and the simulated applications'
// threads draw from one counter, so an id never names two threads.
namespace tavrelo::platform::sim {

// The calling thread's id, given on first use.
ThreadId current_thread_id();
// A fresh id for a simulated application's thread.
ThreadId allocate_thread_id();

}  // namespace tavrelo::platform::sim
