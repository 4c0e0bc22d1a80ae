#include "services/magic_menu/insertion.h"

#include "desktop/feedback_sounds/feedback_sounds.h"
#include "services/magic_menu/clipboard_entry_use.h"

namespace tavrelo::magic_menu {

trigger::SubstitutionRequest menu_substitution_request(snippets::Snippet snippet) {
  trigger::SubstitutionRequest request;
  request.snippet = std::move(snippet);
  request.is_manual = true;
  request.trailing_space = false;
  request.case_style = trigger::CaseStyle::Original;
  request.dry_run = false;
  return request;
}

MenuInsertions::MenuInsertions(InsertionServices services, runtime::Runtime& runtime)
    : services_(std::move(services)), runtime_(runtime) {
  if (!services_.play_insert_sound) services_.play_insert_sound = services::play_insert_sound;
  if (!services_.play_clipboard_sound) services_.play_clipboard_sound = services::play_clipboard_sound;
}

MenuInsertions::~MenuInsertions() {
  std::unique_lock lock(mutex_);
  closing_ = true;
  settled_.wait(lock, [this] { return under_way_ == 0; });
}

void MenuInsertions::insert_text_into_previous_window(std::string text) {
  spawn([this, text = std::move(text)] {
    if (!target_ready()) return;
    services_.play_insert_sound();
    services_.inject_text(text);
  });
}

void MenuInsertions::insert_snippet_into_previous_window(snippets::Snippet snippet) {
  spawn([this, snippet = std::move(snippet)]() mutable {
    if (!target_ready()) return;
    services_.play_insert_sound();
    services_.run_substitution(menu_substitution_request(std::move(snippet)));
  });
}

void MenuInsertions::insert_clipboard_entry_into_previous_window(clipboard::ClipboardEntry entry) {
  spawn([this, entry = std::move(entry)] {
    record_clipboard_entry_use(entry.id);
    if (!target_ready()) return;
    services_.play_clipboard_sound();
    services_.run_substitution(clipboard_entry_request(entry));
  });
}

void MenuInsertions::wait_idle() {
  std::unique_lock lock(mutex_);
  settled_.wait(lock, [this] { return under_way_ == 0; });
}

void MenuInsertions::spawn(std::function<void()> insertion) {
  {
    std::lock_guard lock(mutex_);
    if (closing_) return;
    ++under_way_;
  }
  // Settles whether the task runs or the runtime drops it unrun.
  class Settle {
   public:
    explicit Settle(MenuInsertions& owner) : owner_(owner) {}
    Settle(const Settle&) = delete;
    Settle& operator=(const Settle&) = delete;
    ~Settle() {
      std::lock_guard lock(owner_.mutex_);
      if (--owner_.under_way_ == 0) owner_.settled_.notify_all();
    }

   private:
    MenuInsertions& owner_;
  };
  auto settle = std::make_shared<Settle>(*this);
  runtime_.spawn_blocking([insertion = std::move(insertion), settle](const runtime::AbortHandle& handle) {
    if (!handle.aborted()) insertion();
  });
}

bool MenuInsertions::target_ready() const {
  return target_accepts_insertion(services_.restore_previous_foreground(), services_.notify);
}

}  // namespace tavrelo::magic_menu
