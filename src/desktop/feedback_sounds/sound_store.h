#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

// The six native feedback sounds as files: read whole once at start-up from the folder
// "resources" beside the executable, each into a slot that stays as it is for the whole run.
namespace tavrelo::services {

enum class SoundSlot { clipboard, snippet, toggle, mechanical, glass, water };

inline constexpr std::array<SoundSlot, 6> kSoundSlots{SoundSlot::clipboard, SoundSlot::snippet,
                                                      SoundSlot::toggle,    SoundSlot::mechanical,
                                                      SoundSlot::glass,     SoundSlot::water};

constexpr std::string_view file_name(SoundSlot slot) {
  switch (slot) {
    case SoundSlot::clipboard:
      return "sound_clipboard.ogg";
    case SoundSlot::snippet:
      return "sound_snippet.ogg";
    case SoundSlot::toggle:
      return "sound_toggle.ogg";
    case SoundSlot::mechanical:
      return "theme_mechanical.ogg";
    case SoundSlot::glass:
      return "theme_glass.ogg";
    case SoundSlot::water:
      return "theme_water.ogg";
  }
  return {};
}

using SoundBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class SoundStore {
 public:
  // Reads every file of `folder`; one that cannot be read leaves its slot empty, unreported.
  static SoundStore load(const std::filesystem::path& folder);

  // Null for an empty slot.
  SoundBytes bytes(SoundSlot slot) const { return slots_[static_cast<std::size_t>(slot)]; }

 private:
  std::array<SoundBytes, kSoundSlots.size()> slots_;
};

// "resources" in the folder of the running executable; the relative "resources" when that
// folder cannot be found.
std::filesystem::path sound_resources_folder();

// The start-up load of the process-wide store from sound_resources_folder(). Only the first call
// reads; later calls keep what it read.
void load_feedback_sounds();
// The process-wide store: all slots empty until load_feedback_sounds() has run.
const SoundStore& feedback_sound_store();

}  // namespace tavrelo::services
