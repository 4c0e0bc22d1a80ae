#include "services/snippets/snippet_hooks.h"

#include <mutex>

#include "database/blur_list.h"

namespace tavrelo::services {

namespace {

struct Slots {
  std::mutex mutex;
  std::shared_ptr<EventSink> sink;
  std::shared_ptr<FolderOpener> opener;
  SnippetHooks hooks;
};

Slots& slots() {
  static Slots instance;
  return instance;
}

template <typename T>
T copy_slot(T Slots::*member) {
  auto& s = slots();
  std::lock_guard lock(s.mutex);
  return s.*member;
}

}  // namespace

void set_event_sink(std::shared_ptr<EventSink> sink) {
  std::lock_guard lock(slots().mutex);
  slots().sink = std::move(sink);
}

void set_folder_opener(std::shared_ptr<FolderOpener> opener) {
  std::lock_guard lock(slots().mutex);
  slots().opener = std::move(opener);
}

void set_snippet_hooks(SnippetHooks hooks) {
  std::lock_guard lock(slots().mutex);
  slots().hooks = std::move(hooks);
}

void emit_all(std::string_view event, const Json& payload) {
  if (auto sink = copy_slot(&Slots::sink)) sink->emit_all(event, payload);
}

Status open_folder(const std::filesystem::path& folder) {
  if (auto opener = copy_slot(&Slots::opener)) return opener->open_folder(folder);
  return {};
}

void reregister_global_shortcuts() {
  if (auto run = copy_slot(&Slots::hooks).reregister_global_shortcuts) run();
}

void forget_snippet_embedding(std::string_view uuid) {
  if (auto forget = copy_slot(&Slots::hooks).forget_snippet_embedding) forget(uuid);
}

void auto_blur_if_sensitive(std::string_view uuid, std::string_view text) {
  auto is_sensitive = copy_slot(&Slots::hooks).is_sensitive_text;
  if (is_sensitive && is_sensitive(text))
    database::blur_item({std::string(database::kSnippetItemType), std::string(uuid)});
}

std::string mask_sensitive_text(std::string_view text) {
  auto mask = copy_slot(&Slots::hooks).mask_sensitive_text;
  return mask ? mask(text) : std::string(text);
}

}  // namespace tavrelo::services
