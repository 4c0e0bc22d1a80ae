#pragma once

// Room src/ollama: the local model client. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/http_client.h"

namespace tavrelo::ollama {

inline constexpr std::string_view kDefaultOllamaUrl = "http://localhost:11434";
inline constexpr std::chrono::seconds kRequestTimeLimit{120};
// A streamed answer may run as long as it keeps coming; it fails after this long without a byte.
inline constexpr std::chrono::seconds kStreamInactivityLimit{30};

// The settings every request of one client shares; copies of a client share one instance.
struct HttpSettings {
  std::chrono::milliseconds total_timeout{0};
  std::chrono::milliseconds stream_inactivity_timeout{kStreamInactivityLimit};
};

// The client of the local model server: a plain value, cheap to copy.
struct OllamaClient {
  std::string base_url;  // exactly as stored; paths are appended to it
  std::string text_model;
  std::string embed_model;
  std::shared_ptr<const HttpSettings> http;
};

OllamaClient new_ollama_client(std::string base_url, std::string text_model, std::string embed_model);

// The cached client, rebuilt only when `ollama_url`, `text_model` or `embed_model` changed.
OllamaClient get_ollama_client();

// Adds "Authorization: Bearer <trimmed ollama_api_key>" when the key is set and not blank.
std::vector<http::Header>& add_ollama_auth_header(std::vector<http::Header>& headers);

// The keep-alive sent with generation and chat: explicit value, else `ai_keep_alive`, else "5m";
// trimmed and lower-cased, with "immediate"/"0"/"0s"/"0m" → "0" and "never"/"infinite"/"-1" → "-1".
std::string resolve_keep_alive(const std::optional<std::string>& explicit_value = std::nullopt);

// True when any HTTP response arrives from `url` within 3 s.
bool ping_ollama(const std::string& url);

}  // namespace tavrelo::ollama
