#include "ollama/generate_types.h"

#include <nlohmann/json.hpp>

#include "utils/log.h"

namespace tavrelo::ollama {

Json GenerateRequest::to_json() const {
  Json body = Json::object();
  body["model"] = model;
  body["prompt"] = prompt;
  if (system) body["system"] = *system;
  body["stream"] = stream;
  if (options) body["options"] = *options;
  if (images) body["images"] = *images;
  if (keep_alive) body["keep_alive"] = *keep_alive;
  return body;
}

void log_generate_latency(const GenerateResponse& reply) {
  const std::optional<std::uint64_t> metrics[] = {reply.total_duration,       reply.load_duration,
                                                  reply.prompt_eval_count,    reply.prompt_eval_duration,
                                                  reply.eval_count,           reply.eval_duration};
  bool any = false;
  for (const auto& metric : metrics) any = any || metric.has_value();
  if (!any) return;
  auto value_or_null = [](const std::optional<std::uint64_t>& metric) {
    return metric ? nlohmann::json(*metric) : nlohmann::json(nullptr);
  };
  // nlohmann::json keeps keys sorted, which is the order this line is written in.
  nlohmann::json line;
  line["event"] = "ollama_generate";
  line["total_duration_ns"] = value_or_null(reply.total_duration);
  line["load_duration_ns"] = value_or_null(reply.load_duration);
  line["prompt_eval_count"] = value_or_null(reply.prompt_eval_count);
  line["prompt_eval_duration_ns"] = value_or_null(reply.prompt_eval_duration);
  line["eval_count"] = value_or_null(reply.eval_count);
  line["eval_duration_ns"] = value_or_null(reply.eval_duration);
  log::info("OLLAMA_LATENCY", line.dump());
}

}  // namespace tavrelo::ollama
