#include "ollama/pull.h"

#include <algorithm>
#include <cctype>

#include "ollama/models.h"
#include "ollama/preferences.h"
#include "ollama/transport.h"
#include "utils/ascii.h"
#include "utils/http_status_text.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::ollama {

namespace {

constexpr std::string_view kPullLogTarget = "tavrelo_lib::ollama::client";
constexpr std::string_view kOwnShorthandMarker = "tavrelo-qwen";
constexpr std::chrono::seconds kPullConnectLimit{30};

bool is_unsigned_integer(const Json& value) {
  return value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

// Whether the model arrived although the server never said "success".
void verify_pulled_model(const OllamaClient& client, const std::string& model) {
  auto installed = fetch_models(client);
  if (!installed.ok()) return;
  for (const auto& entry : installed.value()) {
    if (!pulled_model_matches(model, entry.name)) continue;
    log::info(kPullLogTarget, "[OllamaClient] Model " + model + " verified in Ollama models list.");
    return;
  }
}

}  // namespace

Status PullProgressReader::consume(std::string_view chunk) {
  const std::size_t scan_from = buffer_.size();
  buffer_.append(chunk);
  std::size_t start = 0;
  std::size_t newline = buffer_.find('\n', scan_from);
  Status status;
  while (newline != std::string::npos) {
    status = handle_line(std::string_view(buffer_).substr(start, newline - start));
    start = newline + 1;
    if (!status.ok()) break;
    newline = buffer_.find('\n', start);
  }
  // The consumed front goes once per chunk, so each byte moves at most once.
  buffer_.erase(0, start);
  return status;
}

Status PullProgressReader::finish() {
  const std::string rest = std::move(buffer_);
  buffer_.clear();
  return handle_line(rest);
}

Status PullProgressReader::handle_line(std::string_view raw) {
  const std::string_view line = trim_blank(raw);
  if (line.empty()) return {};
  Json progress =
      Json::parse(utf8::is_valid(line) ? std::string(line) : utf8::to_valid(line), nullptr, false);
  if (progress.is_discarded()) return {};
  if (progress.is_object()) {
    if (auto error = progress.find("error"); error != progress.end() && error->is_string())
      return Error(error->get<std::string>());
    if (auto status = progress.find("status"); status != progress.end() && *status == "success")
      succeeded_ = true;
    const auto completed = progress.find("completed");
    const auto total = progress.find("total");
    if (completed != progress.end() && total != progress.end() && is_unsigned_integer(*completed) &&
        is_unsigned_integer(*total)) {
      const auto total_bytes = total->get<std::uint64_t>();
      if (total_bytes >= 1 && completed->get<std::uint64_t>() >= total_bytes) completed_ = true;
    }
  }
  if (sink_) sink_(progress);
  return {};
}

bool pulled_model_matches(std::string_view requested, std::string_view name) {
  const std::string wanted = ascii::lower(trim_blank(requested));
  const std::string installed = ascii::lower(name);
  if (wanted == installed || installed.starts_with(wanted) || wanted.starts_with(installed)) return true;
  return wanted.find(kOwnShorthandMarker) != std::string::npos &&
         installed.find(kOwnShorthandMarker) != std::string::npos;
}

Status pull_model(const OllamaClient& client, const std::string& model) {
  CallOptions options;
  options.with_auth = false;
  options.connect_timeout = kPullConnectLimit;
  options.total_timeout = std::chrono::milliseconds{0};
  TAVRELO_TRY(call_server(client, "POST", "/api/pull", Json{{"name", model}}, options));
  return {};
}

Status pull_model_with_progress(const OllamaClient& client, const std::string& model,
                                const PullProgressSink& on_progress) {
  PullProgressReader reader(on_progress);
  Status server_error;
  runtime::AbortHandle abort;
  http::Request request;
  request.method = "POST";
  request.url = client.base_url + "/api/pull";
  request.body = Json{{"name", model}, {"stream", true}}.dump();
  request.headers.push_back({"Content-Type", "application/json"});
  request.connect_timeout = kPullConnectLimit;
  request.total_timeout = std::chrono::milliseconds{0};
  request.collect_unsuccessful_body = true;
  request.abort = abort;
  request.on_chunk = [&](std::string_view chunk) {
    if (!server_error.ok()) return;
    server_error = reader.consume(chunk);
    if (!server_error.ok()) abort.abort();
  };

  auto response = http::send(request);
  if (!server_error.ok()) return server_error;
  if (!response.ok()) {
    if (!reader.succeeded() && !reader.completed()) return response.error();
    log::warn(kPullLogTarget, "[OllamaClient] Stream closed after completion: " + response.error_text());
  } else if (response->status < 200 || response->status > 299) {
    return Error("Ollama API error (status " + http::describe_status(response->status) +
                 "): " + response->body);
  }
  TAVRELO_TRY(reader.finish());
  invalidate_models_cache();
  if (!reader.succeeded()) verify_pulled_model(client, model);
  return {};
}

}  // namespace tavrelo::ollama
