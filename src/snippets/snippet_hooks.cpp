#include "snippets/snippet_hooks.h"

#include "database/blur_list.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::services {

namespace {

struct Slots {
  GuardedValue<std::shared_ptr<EventSink>> sink;
  GuardedValue<std::shared_ptr<FolderOpener>> opener;
  GuardedValue<SnippetHooks> hooks;
};

Slots& slots() {
  static Slots instance;
  return instance;
}

}  // namespace

void set_event_sink(std::shared_ptr<EventSink> sink) {
  slots().sink.set(std::move(sink));
}

void set_folder_opener(std::shared_ptr<FolderOpener> opener) {
  slots().opener.set(std::move(opener));
}

void set_snippet_hooks(SnippetHooks hooks) {
  slots().hooks.set(std::move(hooks));
}

void emit_all(std::string_view event, const Json& payload) {
  if (auto sink = slots().sink.get()) sink->emit_all(event, payload);
}

Status open_folder(const std::filesystem::path& folder) {
  if (auto opener = slots().opener.get()) return opener->open_folder(folder);
  return {};
}

void reregister_global_shortcuts() {
  if (auto run = slots().hooks.get().reregister_global_shortcuts) run();
}

void forget_snippet_embedding(std::string_view uuid) {
  if (auto forget = slots().hooks.get().forget_snippet_embedding) forget(uuid);
}

void auto_blur_if_sensitive(std::string_view uuid, std::string_view text) {
  auto is_sensitive = slots().hooks.get().is_sensitive_text;
  if (is_sensitive && is_sensitive(text))
    database::blur_item({std::string(database::kSnippetItemType), std::string(uuid)});
}

std::string mask_sensitive_text(std::string_view text) {
  auto mask = slots().hooks.get().mask_sensitive_text;
  return mask ? mask(text) : std::string(text);
}

}  // namespace tavrelo::services
