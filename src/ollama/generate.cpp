#include "ollama/generate.h"

#include "ollama/preferences.h"
#include "ollama/stream_lines.h"
#include "ollama/transport.h"

namespace tavrelo::ollama {

namespace {

constexpr std::string_view kGeneratePath = "/api/generate";

std::string choose_model(const OllamaClient& client, const std::optional<std::string>& model) {
  return model && !trim_blank(*model).empty() ? *model : client.text_model;
}

GenerateRequest build_request(const OllamaClient& client, const std::string& prompt,
                              const std::optional<std::string>& system, const std::optional<Json>& options,
                              const std::optional<std::string>& model, const std::optional<std::string>& keep_alive) {
  GenerateRequest request;
  request.model = choose_model(client, model);
  request.prompt = prompt;
  request.system = system;
  request.options = options;
  request.keep_alive = resolve_keep_alive(keep_alive);
  return request;
}

Result<std::string> send_once(const OllamaClient& client, const GenerateRequest& request) {
  TAVRELO_ASSIGN_OR_RETURN(std::string body, call_server(client, "POST", kGeneratePath, request.to_json()));
  TAVRELO_ASSIGN_OR_RETURN(GenerateResponse reply, decode_reply<GenerateResponse>(body));
  log_generate_latency(reply);
  return std::move(reply.response);
}

// Decodes the streamed body as it arrives and hands each piece on.
class StreamReader {
 public:
  StreamReader(const StreamHandler& on_piece, runtime::AbortHandle stop) : on_piece_(on_piece), stop_(stop) {}

  void on_chunk(std::string_view chunk) {
    if (finished()) return;
    take(parse_generate_stream_lines(buffer_, chunk));
  }
  void on_end() {
    if (!finished()) take(flush_generate_stream(buffer_));
  }

  bool stopped_by_caller() const { return stopped_by_caller_; }
  const std::optional<std::string>& line_error() const { return line_error_; }
  std::string& text() { return text_; }

 private:
  bool finished() const { return stopped_by_caller_ || line_error_.has_value(); }

  void take(Result<std::vector<GenerateResponse>> pieces) {
    if (!pieces.ok()) {
      line_error_ = pieces.error_text();
      // Before any good piece the body may be the server's error reply: let it finish so that
      // the status decides the error text.
      if (delivered_any_) stop_.abort();
      return;
    }
    for (const auto& piece : pieces.value()) {
      delivered_any_ = true;
      log_generate_latency(piece);
      text_ += piece.response;
      if (!on_piece_(piece)) {
        stopped_by_caller_ = true;
        stop_.abort();
        return;
      }
    }
  }

  const StreamHandler& on_piece_;
  runtime::AbortHandle stop_;
  std::string buffer_;
  std::string text_;
  std::optional<std::string> line_error_;
  bool stopped_by_caller_ = false;
  bool delivered_any_ = false;
};

}  // namespace

Result<std::string> generate(const OllamaClient& client, const std::string& prompt,
                             const std::optional<std::string>& system, const std::optional<Json>& options) {
  return generate_with_model(client, prompt, system, options, std::nullopt);
}

Result<std::string> generate_with_model(const OllamaClient& client, const std::string& prompt,
                                        const std::optional<std::string>& system, const std::optional<Json>& options,
                                        const std::optional<std::string>& model) {
  return generate_with_keep_alive(client, prompt, system, options, model, std::nullopt);
}

Result<std::string> generate_with_keep_alive(const OllamaClient& client, const std::string& prompt,
                                             const std::optional<std::string>& system,
                                             const std::optional<Json>& options,
                                             const std::optional<std::string>& model,
                                             const std::optional<std::string>& keep_alive) {
  return send_once(client, build_request(client, prompt, system, options, model, keep_alive));
}

Result<std::string> generate_with_images(const OllamaClient& client, const std::string& prompt,
                                         const std::optional<std::string>& system,
                                         const std::vector<std::string>& images, const std::optional<Json>& options) {
  return generate_with_images_and_model(client, prompt, system, images, options, std::nullopt, std::nullopt);
}

Result<std::string> generate_with_images_and_model(const OllamaClient& client, const std::string& prompt,
                                                   const std::optional<std::string>& system,
                                                   const std::vector<std::string>& images,
                                                   const std::optional<Json>& options,
                                                   const std::optional<std::string>& model,
                                                   const std::optional<std::string>& keep_alive) {
  GenerateRequest request = build_request(client, prompt, system, options, model, keep_alive);
  request.images = images;
  return send_once(client, request);
}

Result<std::string> generate_stream(const OllamaClient& client, const std::string& prompt,
                                    const std::optional<std::string>& system, const std::optional<Json>& options,
                                    const std::optional<std::string>& model,
                                    const std::optional<std::string>& keep_alive, const StreamHandler& on_piece) {
  GenerateRequest request = build_request(client, prompt, system, options, model, keep_alive);
  request.stream = true;
  runtime::AbortHandle stop;
  StreamReader reader(on_piece, stop);
  CallOptions call;
  call.abort = stop;
  call.on_chunk = [&reader](std::string_view chunk) { reader.on_chunk(chunk); };
  // No total limit: a long answer keeps arriving; a stalled one ends after the inactivity limit.
  call.total_timeout = std::chrono::milliseconds{0};
  call.inactivity_timeout = client.http ? client.http->stream_inactivity_timeout
                                        : std::chrono::milliseconds{kStreamInactivityLimit};

  auto sent = call_server(client, "POST", kGeneratePath, request.to_json(), call);
  if (reader.stopped_by_caller()) return std::move(reader.text());
  if (!sent.ok() && (!reader.line_error() || !stop.aborted())) return sent.error();
  if (sent.ok()) reader.on_end();
  if (reader.stopped_by_caller()) return std::move(reader.text());
  if (reader.line_error()) return Error(*reader.line_error());
  return std::move(reader.text());
}

}  // namespace tavrelo::ollama
