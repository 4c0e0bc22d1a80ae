#pragma once

#include "utils/json.h"
#include "utils/json_writer.h"
#include "utils/result.h"

// How the task commands answer: the value's JSON, null for a bare success, or the error text.
namespace tavrelo::commands::task_answers {

template <typename T>
Result<Json> as_json(const Result<T>& value) {
  if (!value) return value.error();
  return json::write_value(*value);
}

inline Result<Json> as_null(const Status& outcome) {
  if (!outcome) return outcome.error();
  return Json(nullptr);
}

}  // namespace tavrelo::commands::task_answers
