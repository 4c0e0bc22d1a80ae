#include "setup/service_wiring.h"

#include "clipboard/platform_injector.h"
#include "clipboard/raw_text_injection.h"
#include "database/blur_list.h"
#include "database/secret_preferences.h"
#include "platform/data_protection.h"
#include "platform/opener.h"
#include "platform/platform.h"
#include "services/embeddings/vector_cache.h"
#include "services/snippets/attachment_migration.h"
#include "services/snippets/snippet_hooks.h"
#include "sensitive_detector/detector.h"
#include "sensitive_detector/masking.h"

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
  services::set_folder_opener(std::make_shared<PlatformFolderOpener>(platform));
  clipboard::set_raw_text_injector(platform_injector(platform));
}

database::StorageStartupSteps storage_startup_steps() {
  database::StorageStartupSteps steps;
  steps.migrate_inline_attachments = services::migrate_inline_attachments_at_startup;
  return steps;
}

void connect_snippet_hooks() {
  services::SnippetHooks hooks;
  hooks.forget_snippet_embedding = [](std::string_view uuid) {
    embeddings::embedding_cache().remove(std::string(uuid));
  };
  hooks.is_sensitive_text = sensitive_detector::is_sensitive_text;
  hooks.mask_sensitive_text = [](std::string_view text) { return sensitive_detector::mask_sensitive_text(text).text; };
  database::set_sensitive_text_detector(sensitive_detector::is_sensitive_text);
  services::set_snippet_hooks(std::move(hooks));
}

}  // namespace tavrelo::setup
