#pragma once

#include <functional>
#include <string>
#include <vector>

#include "utils/http_client.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::tasks {

// One write to Todoist (a push, close or delete).
struct TodoistWrite {
  http::Request request;
  std::vector<long> success_statuses;
  std::string network_error_prefix;  // before the transport's error text
};

using TodoistWriteFinished = std::function<void(Result<http::Response>)>;

// Sends the write under the retry policy: at most two attempts. A transport failure, a 429 or a
// status of 500 or more on the first attempt waits and tries again: the "retry-after" wait when
// the reply gives one, else 0.5 s. Any other failure (a 400, say) is final. `finished` gets the
// successful reply, or the network error prefix with the transport's text, or the status error.
// Attempts run on the runtime's blocking pool; the wait is a delayed task on the runtime's clock,
// holding no thread.
void send_todoist_write(runtime::Runtime& runtime, TodoistWrite write, TodoistWriteFinished finished);

}  // namespace tavrelo::tasks
