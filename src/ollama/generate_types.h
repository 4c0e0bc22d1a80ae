#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utils/json.h"
#include "utils/json_record.h"

namespace tavrelo::ollama {

// The body of POST /api/generate; absent values are left out.
struct GenerateRequest {
  std::string model;
  std::string prompt;
  std::optional<std::string> system;
  bool stream = false;
  std::optional<Json> options;
  std::optional<std::vector<std::string>> images;
  std::optional<std::string> keep_alive;

  Json to_json() const;
};

// The reply, and one line of a streamed reply.
struct GenerateResponse {
  std::string response;
  bool done = false;
  std::optional<std::uint64_t> total_duration;
  std::optional<std::uint64_t> load_duration;
  std::optional<std::uint64_t> prompt_eval_count;
  std::optional<std::uint64_t> prompt_eval_duration;
  std::optional<std::uint64_t> eval_count;
  std::optional<std::uint64_t> eval_duration;
};

// Writes the "OLLAMA_LATENCY" line when the reply carries any metric.
void log_generate_latency(const GenerateResponse& reply);

}  // namespace tavrelo::ollama

namespace tavrelo::json {

template <>
struct RecordTraits<ollama::GenerateResponse> {
  using R = ollama::GenerateResponse;
  static constexpr std::string_view name = "GenerateResponse";
  static auto fields() {
    return std::make_tuple(field("response", &R::response), field("done", &R::done),
                           field("total_duration", &R::total_duration), field("load_duration", &R::load_duration),
                           field("prompt_eval_count", &R::prompt_eval_count),
                           field("prompt_eval_duration", &R::prompt_eval_duration),
                           field("eval_count", &R::eval_count), field("eval_duration", &R::eval_duration));
  }
};

}  // namespace tavrelo::json
