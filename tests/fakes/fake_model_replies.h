#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fakes/fake_model_server.h"

// Reply bodies in the model server's wire format.
namespace tavrelo::fakes::replies {

std::string generate_reply(const std::string& model, const std::string& text);
// One line per piece, then a final line with done true and the metrics.
std::string generate_stream(const std::string& model, const std::vector<std::string>& pieces);
std::string chat_reply(const std::string& model, const std::string& text);
std::string chat_stream(const std::string& model, const std::vector<std::string>& pieces);
std::string pull_progress(const std::string& model);
std::string missing_model(const std::string& model);

std::string join_pieces(const std::vector<std::string>& pieces);
// `text` cut into pieces of `bytes` (all of it when 0), ignoring line and character boundaries.
std::vector<std::string> split_bytes(const std::string& text, std::size_t bytes);

}  // namespace tavrelo::fakes::replies
