#include "setup/startup/service_wiring.h"

#include "activity/runtime/activity_services.h"
#include "backup/backup_folders.h"
#include "backup/fresh_database_rescue.h"
#include "clipboard/capture/clipboard_text_reader.h"
#include "clipboard/capture/simulated_copy.h"
#include "clipboard/history/retention_setting.h"
#include "commands/ai/model_server_desktop.h"
#include "commands/clipboard/capture_commands.h"
#include "commands/system/inspect_commands.h"
#include "commands/system/memory_commands.h"
#include "commands/system/system_commands.h"
#include "commands/vault/vault_exchange_commands.h"
#include "database/blur_list.h"
#include "database/secret_preferences.h"
#include "database/vault_preference_gate.h"
#include "desktop/feedback_sounds/feedback_sounds.h"
#include "desktop/files/desktop_files.h"
#include "desktop/memory/ram_status.h"
#include "embeddings/vector_cache.h"
#include "engine/selection_shorthand.h"
#include "injection/platform_injector.h"
#include "injection/raw_text_injection.h"
#include "mfa/accounts/secret_protection.h"
#include "mfa/lock/vault_lock.h"
#include "platform/data_protection.h"
#include "platform/opener.h"
#include "platform/platform.h"
#include "sensitive_detector/detector.h"
#include "sensitive_detector/masking.h"
#include "services/downloads/downloads_folder.h"
#include "setup/shortcuts/global_shortcut_registration.h"
#include "setup/startup/template_wiring.h"
#include "snippet_engine/inspect/inspect_variable.h"
#include "snippets/attachment_migration.h"
#include "snippets/snippet_hooks.h"
#include "speech/read_aloud/host_synthesis.h"
#include "speech/session/feedback_cue.h"
#include "speech/session/feedback_tone.h"
#include "speech/session/live_recognition.h"

namespace tavrelo::setup {

namespace {

class PlatformSecretProtector final : public database::SecretProtector {
 public:
  explicit PlatformSecretProtector(std::shared_ptr<platform::Platform> platform)
      : platform_(std::move(platform)) {}

  std::optional<std::string> protect(std::string_view plain) override {
    auto stored = platform::protect_text(platform_->data_protection(), plain);
    if (!stored) return std::nullopt;
    return std::move(stored).value();
  }

  std::optional<std::string> unprotect(std::string_view stored) override {
    auto plain = platform::unprotect_text(platform_->data_protection(), stored);
    if (!plain) return std::nullopt;
    return std::move(plain).value();
  }

 private:
  std::shared_ptr<platform::Platform> platform_;
};

class PlatformFolderOpener final : public services::FolderOpener {
 public:
  explicit PlatformFolderOpener(std::shared_ptr<platform::Platform> platform)
      : platform_(std::move(platform)) {}

  Status open_folder(const std::filesystem::path& folder) override {
    return platform_->opener().open_path(folder);
  }

 private:
  std::shared_ptr<platform::Platform> platform_;
};

// An injector that keeps the platform it reaches alive for as long as it is held.
std::shared_ptr<clipboard::Injector> platform_injector(const std::shared_ptr<platform::Platform>& platform) {
  struct Bound {
    std::shared_ptr<platform::Platform> platform;
    std::unique_ptr<clipboard::Injector> injector;
  };
  auto bound = std::make_shared<Bound>(Bound{platform, clipboard::make_platform_injector(*platform)});
  return std::shared_ptr<clipboard::Injector>(bound, bound->injector.get());
}

}  // namespace

void connect_platform_services(const std::shared_ptr<platform::Platform>& platform) {
  database::set_secret_protector(std::make_shared<PlatformSecretProtector>(platform));
  mfa::set_vault_data_protection(
      std::shared_ptr<platform::DataProtection>(platform, &platform->data_protection()));
  activity::connect_activity_services(
      std::shared_ptr<platform::CredentialStore>(platform, &platform->credentials()));
  services::set_folder_opener(std::make_shared<PlatformFolderOpener>(platform));
  files::set_desktop_files({std::shared_ptr<platform::Opener>(platform, &platform->opener()),
                            std::shared_ptr<platform::KnownFolders>(platform, &platform->known_folders())});
  downloads::set_downloads_desktop(
      {std::shared_ptr<platform::KnownFolders>(platform, &platform->known_folders()),
       std::shared_ptr<const platform::PathTexts>(platform, &platform->path_texts()),
       std::shared_ptr<platform::Clipboard>(platform, &platform->clipboard()),
       std::shared_ptr<platform::Opener>(platform, &platform->opener())});
  install_template_services(platform);
  install_inspect_variables();
  clipboard::set_raw_text_injector(platform_injector(platform));
  commands::set_model_server_desktop(
      {std::shared_ptr<platform::Processes>(platform, &platform->processes()),
       std::shared_ptr<platform::KnownFolders>(platform, &platform->known_folders()),
       std::shared_ptr<platform::Opener>(platform, &platform->opener()),
       std::shared_ptr<platform::CodeSignatures>(platform, &platform->code_signatures())});
  engine::set_selection_desktop(
      {[platform]() -> Result<std::string> {
         TAVRELO_TRY(clipboard::simulate_copy(platform->injection(), process_clock()));
         return clipboard::read_clipboard_text(platform->clipboard());
       },
       [](std::string_view text) { return clipboard::insert_raw_text(text); },
       [](const Json& payload) { services::emit_all("show-toast", payload); },
       [platform] {
         return static_cast<double>(memory::read_system_ram_status(platform->system(), 0).percentage);
       },
       [] { services::play_insert_sound(); }});
  backup::set_backup_known_folders(
      std::shared_ptr<platform::KnownFolders>(platform, &platform->known_folders()));
  commands::set_screen_capture(
      std::shared_ptr<platform::ScreenCapture>(platform, &platform->screen_capture()));
  commands::set_system_desktop({std::shared_ptr<platform::Registry>(platform, &platform->registry()),
                                std::shared_ptr<platform::WindowManager>(platform, &platform->windows())});
  commands::set_vault_matcher_windows(
      std::shared_ptr<platform::WindowManager>(platform, &platform->windows()));
  commands::set_memory_desktop({std::shared_ptr<platform::SystemInfo>(platform, &platform->system()),
                                std::shared_ptr<platform::Processes>(platform, &platform->processes()),
                                platform->windows().current_process_id()});
  speech::set_feedback_tone_player(
      [audio = std::shared_ptr<platform::AudioOut>(platform, &platform->audio())](
          const std::string& soundpack, std::uint8_t cue) {
        speech::synthesize_feedback_tone(*audio, soundpack, cue);
      });
  speech::live_recognition().set_recognizer(
      std::shared_ptr<platform::SpeechRecognizer>(platform, &platform->speech_recognizer()));
  speech::host_synthesis().connect(
      std::shared_ptr<platform::SpeechSynthesizer>(platform, &platform->speech_synthesizer()),
      std::shared_ptr<platform::AudioOut>(platform, &platform->audio()));
}

database::StorageStartupSteps storage_startup_steps() {
  database::StorageStartupSteps steps;
  steps.migrate_inline_attachments = services::migrate_inline_attachments_at_startup;
  steps.rescue_fresh_database = backup::rescue_fresh_database;
  return steps;
}

void connect_snippet_hooks() {
  services::SnippetHooks hooks;
  hooks.reregister_global_shortcuts = reregister_installed_global_shortcuts;
  hooks.forget_snippet_embedding = [](std::string_view uuid) {
    embeddings::embedding_cache().remove(std::string(uuid));
  };
  hooks.is_sensitive_text = sensitive_detector::is_sensitive_text;
  hooks.mask_sensitive_text = [](std::string_view text) {
    return sensitive_detector::mask_sensitive_text(text).text;
  };
  database::set_sensitive_text_detector(sensitive_detector::is_sensitive_text);
  services::set_snippet_hooks(std::move(hooks));
}

void connect_preference_hooks() {
  database::set_preference_change_hooks(clipboard::retention_change_hooks());
  database::set_vault_unlocked_probe([] { return mfa::vault_unlocked_guard().ok(); });
}

void connect_inspect_variables(variable::TemplateServices& services, inspect::InspectResolveOptions options) {
  if (!options.cookies) options.cookies = std::make_shared<inspect::NoInspectCookies>();
  services.has_inspect_variable = [](std::string_view text) { return inspect::has_inspect_variable(text); };
  services.resolve_inspect_variables = [options = std::move(options)](std::string_view text,
                                                                      std::string_view domain_selectors_json,
                                                                      bool cookie_consent) {
    const auto selectors = inspect::parse_domain_selectors(std::string(domain_selectors_json));
    std::vector<variable::InspectReplacement> replacements;
    inspect::InspectResolveOptions fetching = options;
    fetching.fetch = commands::with_inspect_test_hosts(std::move(fetching.fetch));
    for (auto& resolved : inspect::resolve_inspect_variables(text, selectors, cookie_consent, fetching))
      replacements.push_back({std::move(resolved.raw), std::move(resolved.outcome)});
    return replacements;
  };
}

void install_inspect_variables() {
  variable::TemplateServices inspect_services;
  connect_inspect_variables(inspect_services);
  variable::install_template_services(std::move(inspect_services));
}

}  // namespace tavrelo::setup
