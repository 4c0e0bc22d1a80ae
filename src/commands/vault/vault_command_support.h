#pragma once

#include <functional>
#include <utility>

#include "mfa/vault_events.h"
#include "services/statistics/stats_worker.h"
#include "utils/json.h"

namespace tavrelo::commands {

// A vault command's work on the blocking worker pool; a worker that does not complete answers
// "Task join error: " and its failure.
inline Result<Json> on_vault_worker(std::function<Result<Json>()> work) {
  return statistics::run_on_stats_worker<Json>(std::move(work), statistics::kTaskJoinError);
}

// An account change that succeeded is announced once its work is done.
inline Result<Json> announced_on_success(Result<Json> outcome) {
  if (outcome) mfa::announce_account_change();
  return outcome;
}

// Null for a work that has no value.
inline Result<Json> null_on_success(const Status& outcome) {
  if (!outcome) return outcome.error();
  return Json(nullptr);
}

}  // namespace tavrelo::commands
