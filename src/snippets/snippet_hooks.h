#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "utils/json.h"
#include "utils/result.h"

// What the snippet library asks of areas built elsewhere (host events, the opener, global
// shortcuts, the embedding cache, the sensitive-data detector). Each is process-wide, set once at
// start-up, and does nothing until set.
namespace tavrelo::services {

// Events to every window.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit_all(std::string_view event, const Json& payload) = 0;
};

// Opens a folder in the desktop's file manager; never launches anything else.
class FolderOpener {
 public:
  virtual ~FolderOpener() = default;
  virtual Status open_folder(const std::filesystem::path& folder) = 0;
};

struct SnippetHooks {
  std::function<void()> reregister_global_shortcuts;
  std::function<void(std::string_view uuid)> forget_snippet_embedding;
  std::function<bool(std::string_view text)> is_sensitive_text;
  std::function<std::string(std::string_view text)> mask_sensitive_text;
};

void set_event_sink(std::shared_ptr<EventSink> sink);
void set_folder_opener(std::shared_ptr<FolderOpener> opener);
void set_snippet_hooks(SnippetHooks hooks);

void emit_all(std::string_view event, const Json& payload);
Status open_folder(const std::filesystem::path& folder);
void reregister_global_shortcuts();
void forget_snippet_embedding(std::string_view uuid);
// Adds the snippet to the privacy blur set when its text is sensitive.
void auto_blur_if_sensitive(std::string_view uuid, std::string_view text);
std::string mask_sensitive_text(std::string_view text);

}  // namespace tavrelo::services
