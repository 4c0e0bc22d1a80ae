#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ollama/client.h"
#include "ollama/generate_types.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::ollama {

// Blocking calls: run them with spawn_blocking. Each returns the generated text unchanged.

Result<std::string> generate(const OllamaClient& client, const std::string& prompt,
                             const std::optional<std::string>& system, const std::optional<Json>& options);

// `model` counts when not blank; it is then sent untrimmed.
Result<std::string> generate_with_model(const OllamaClient& client, const std::string& prompt,
                                        const std::optional<std::string>& system, const std::optional<Json>& options,
                                        const std::optional<std::string>& model);

Result<std::string> generate_with_keep_alive(const OllamaClient& client, const std::string& prompt,
                                             const std::optional<std::string>& system,
                                             const std::optional<Json>& options,
                                             const std::optional<std::string>& model,
                                             const std::optional<std::string>& keep_alive);

Result<std::string> generate_with_images(const OllamaClient& client, const std::string& prompt,
                                         const std::optional<std::string>& system,
                                         const std::vector<std::string>& images, const std::optional<Json>& options);

Result<std::string> generate_with_images_and_model(const OllamaClient& client, const std::string& prompt,
                                                   const std::optional<std::string>& system,
                                                   const std::vector<std::string>& images,
                                                   const std::optional<Json>& options,
                                                   const std::optional<std::string>& model,
                                                   const std::optional<std::string>& keep_alive);

// Receives each piece; returning false stops reading, and the text so far is the result.
using StreamHandler = std::function<bool(const GenerateResponse& piece)>;

Result<std::string> generate_stream(const OllamaClient& client, const std::string& prompt,
                                    const std::optional<std::string>& system, const std::optional<Json>& options,
                                    const std::optional<std::string>& model,
                                    const std::optional<std::string>& keep_alive, const StreamHandler& on_piece);

}  // namespace tavrelo::ollama
