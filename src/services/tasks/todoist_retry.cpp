#include "services/tasks/todoist_retry.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "services/tasks/todoist_client.h"

namespace tavrelo::tasks {

namespace {

constexpr int kAttempts = 2;
constexpr std::chrono::milliseconds kBaseBackoff{500};

bool is_retried_status(long status) {
  return status == 429 || status >= 500;
}

void attempt(runtime::Runtime& runtime, std::shared_ptr<const TodoistWrite> write, int number,
             TodoistWriteFinished finished);

void retry_after(runtime::Runtime& runtime, std::shared_ptr<const TodoistWrite> write, int number,
                 std::chrono::milliseconds wait, TodoistWriteFinished finished) {
  runtime.delay(wait, [&runtime, write = std::move(write), number,
                       finished = std::move(finished)](const runtime::AbortHandle&) mutable {
    attempt(runtime, write, number + 1, std::move(finished));
  });
}

void attempt(runtime::Runtime& runtime, std::shared_ptr<const TodoistWrite> write, int number,
             TodoistWriteFinished finished) {
  runtime.spawn_blocking([&runtime, write = std::move(write), number,
                          finished = std::move(finished)](const runtime::AbortHandle&) mutable {
    const bool another_allowed = number + 1 < kAttempts;
    const auto backoff = kBaseBackoff * (1 << number);
    auto response = http::send(write->request);
    if (!response) {
      if (another_allowed) return retry_after(runtime, write, number, backoff, std::move(finished));
      return finished(Error(write->network_error_prefix + response.error_text()));
    }
    const auto& statuses = write->success_statuses;
    if (std::find(statuses.begin(), statuses.end(), response->status) != statuses.end())
      return finished(std::move(response));
    if (is_retried_status(response->status) && another_allowed) {
      const auto asked = parse_retry_after(response->header("retry-after"), process_clock().now());
      return retry_after(runtime, write, number, asked ? std::chrono::milliseconds(*asked) : backoff,
                         std::move(finished));
    }
    finished(Error(todoist_status_error(response->status, response->body)));
  });
}

}  // namespace

void send_todoist_write(runtime::Runtime& runtime, TodoistWrite write, TodoistWriteFinished finished) {
  attempt(runtime, std::make_shared<const TodoistWrite>(std::move(write)), 0, std::move(finished));
}

}  // namespace tavrelo::tasks
