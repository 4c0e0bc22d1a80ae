#pragma once

#include <cstddef>
#include <cstdint>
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
// A manifest line, one layer's progress (0, half, all of `layer_bytes`), then the closing lines
// ending with "success".
std::string pull_progress(std::uint64_t layer_bytes);
std::string missing_model(const std::string& model);

std::string join_pieces(const std::vector<std::string>& pieces);
// `text` cut into pieces of `bytes` (all of it when 0), ignoring line and character boundaries.
std::vector<std::string> split_bytes(const std::string& text, std::size_t bytes);

}  // namespace tavrelo::fakes::replies
