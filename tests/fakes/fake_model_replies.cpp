#include "fakes/fake_model_replies.h"

namespace tavrelo::fakes::replies {

namespace {

void add_metrics(FakeJson& line) {
  line["total_duration"] = 5000000;
  line["load_duration"] = 1000000;
  line["prompt_eval_count"] = 12;
  line["prompt_eval_duration"] = 2000000;
  line["eval_count"] = 7;
  line["eval_duration"] = 3000000;
}

FakeJson chat_line(const std::string& model, const std::string& text, bool done) {
  return FakeJson{{"model", model}, {"message", {{"role", "assistant"}, {"content", text}}}, {"done", done}};
}

}  // namespace

std::string generate_reply(const std::string& model, const std::string& text) {
  FakeJson reply{{"model", model}, {"response", text}, {"done", true}};
  add_metrics(reply);
  return reply.dump();
}

std::string generate_stream(const std::string& model, const std::vector<std::string>& pieces) {
  std::string body;
  for (const auto& piece : pieces)
    body += FakeJson{{"model", model}, {"response", piece}, {"done", false}}.dump() + "\n";
  FakeJson last{{"model", model}, {"response", ""}, {"done", true}};
  add_metrics(last);
  return body + last.dump() + "\n";
}

std::string chat_reply(const std::string& model, const std::string& text) {
  return chat_line(model, text, true).dump();
}

std::string chat_stream(const std::string& model, const std::vector<std::string>& pieces) {
  std::string body;
  for (const auto& piece : pieces) body += chat_line(model, piece, false).dump() + "\n";
  return body + chat_line(model, "", true).dump() + "\n";
}

std::string pull_progress(std::uint64_t layer_bytes) {
  const std::string digest = "sha256:" + std::string(64, 'a');
  std::string body = FakeJson{{"status", "pulling manifest"}}.dump() + "\n";
  for (std::uint64_t completed : {std::uint64_t{0}, layer_bytes / 2, layer_bytes})
    body += FakeJson{{"status", "pulling " + digest.substr(7, 12)},
                     {"digest", digest},
                     {"total", layer_bytes},
                     {"completed", completed}}
                .dump() +
            "\n";
  for (const char* status : {"verifying sha256 digest", "writing manifest", "success"})
    body += FakeJson{{"status", status}}.dump() + "\n";
  return body;
}

std::string missing_model(const std::string& model) {
  return FakeJson{{"error", "model \"" + model + "\" not found, try pulling it first"}}.dump();
}

std::string join_pieces(const std::vector<std::string>& pieces) {
  std::string text;
  for (const auto& piece : pieces) text += piece;
  return text;
}

std::vector<std::string> split_bytes(const std::string& text, std::size_t bytes) {
  if (bytes == 0 || text.empty()) return {text};
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size(); at += bytes) pieces.push_back(text.substr(at, bytes));
  return pieces;
}

}  // namespace tavrelo::fakes::replies
