#include "platform/queues/thread_ids.h"

#include <atomic>

namespace tavrelo::platform {

namespace {
std::atomic<ThreadId> g_next_id{1000};
}

ThreadId allocate_thread_id() {
  return g_next_id.fetch_add(4);
}

ThreadId current_thread_id() {
  thread_local const ThreadId id = allocate_thread_id();
  return id;
}

}  // namespace tavrelo::platform
