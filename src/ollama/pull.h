#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ollama/client.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::ollama {

// Receives each progress object of a download exactly as the server sent it.
using PullProgressSink = std::function<void(const Json& progress)>;

// Cuts a download's progress body into lines, whatever the chunking, and hands each object on.
class PullProgressReader {
 public:
  explicit PullProgressReader(PullProgressSink sink) : sink_(std::move(sink)) {}

  // Handles every complete line of `chunk` together with what came before. A line whose `error`
  // is a text ends the download with that text; lines that do not parse are skipped.
  Status consume(std::string_view chunk);
  // The end of the body: the unterminated rest counts as one last line.
  Status finish();

  // Some object had the status "success".
  bool succeeded() const { return succeeded_; }
  // Some object had `completed` ≥ `total` ≥ 1.
  bool completed() const { return completed_; }

 private:
  Status handle_line(std::string_view line);

  PullProgressSink sink_;
  std::string buffer_;
  bool succeeded_ = false;
  bool completed_ = false;
};

// POST /api/pull {"name": model, "stream": true} on a client with a 30 s connect limit and no total
// limit (no bearer key), handing each progress object to `on_progress` as it arrives. A stream
// broken after the model was complete still succeeds; a stream that ends without "success" too.
// Afterwards the installed-model cache is emptied. Blocking.
Status pull_model(const OllamaClient& client, const std::string& model,
                  const PullProgressSink& on_progress = {});

// Whether the installed `name` is the `requested` reference: equal, either a prefix of the other
// (ASCII case ignored, the request trimmed), or both the program's own shorthand model.
bool pulled_model_matches(std::string_view requested, std::string_view name);

}  // namespace tavrelo::ollama
