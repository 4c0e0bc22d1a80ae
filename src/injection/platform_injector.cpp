#include "injection/platform_injector.h"

#include "injection/image_injection.h"
#include "injection/injection_context.h"
#include "injection/key_operations.h"
#include "injection/text_injection.h"

namespace tavrelo::clipboard {

namespace {

class PlatformInjector final : public Injector {
 public:
  PlatformInjector(platform::Platform& platform, PlatformInjectorOptions options)
      : keys_(platform.injection(), platform.keyboard(), options.clock),
        restore_(platform.clipboard(), keys_,
                 options.restore_clock ? std::move(options.restore_clock) : std::move(options.clock)),
        context_{platform.clipboard(),     platform.automation(),
                 platform.known_folders(), keys_,
                 platform.windows(),       restore_,
                 platform.path_texts()} {}

  void erase_typed_chars(std::size_t count) override { clipboard::erase_typed_chars(keys_, count); }
  void inject_text(std::string_view text) override { clipboard::inject_text(context_, text); }
  void inject_image(std::string_view image) override { clipboard::inject_image(context_, image); }
  void inject_text_and_image(std::string_view text, std::string_view image) override {
    clipboard::inject_text_and_image(context_, text, image);
  }
  void inject_text_with_caret(std::string_view text, std::int32_t caret_offset) override {
    clipboard::inject_text_with_caret(context_, text, caret_offset);
  }
  void inject_file(std::string_view path) override { clipboard::inject_file(context_, path); }
  void inject_html(std::string_view html) override { clipboard::inject_html(context_, html); }
  void press_key(Key key) override { clipboard::press_key(keys_, key); }
  void press_chord(std::span<const Key> modifiers, Key key) override {
    clipboard::press_chord(keys_, modifiers, key);
  }
  void move_caret_left(std::size_t count) override { clipboard::move_caret_left(keys_, count); }
  void move_caret_right(std::size_t count) override { clipboard::move_caret_right(keys_, count); }
  bool move_caret_by_automation(std::int32_t offset) override {
    return clipboard::move_caret_by_automation(context_, offset);
  }
  void send_copy_chord() override { keys_.send_copy_chord(); }

 private:
  KeySender keys_;
  DeferredRestore restore_;
  InjectionContext context_;
};

}  // namespace

std::unique_ptr<Injector> make_platform_injector(platform::Platform& platform,
                                                 PlatformInjectorOptions options) {
  return std::make_unique<PlatformInjector>(platform, std::move(options));
}

}  // namespace tavrelo::clipboard
