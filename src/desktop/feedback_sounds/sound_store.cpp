#include "desktop/feedback_sounds/sound_store.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>

namespace tavrelo::services {

namespace {

namespace fs = std::filesystem;

SoundBytes read_whole_file(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return nullptr;
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

struct ProcessSounds {
  std::once_flag load_once;
  SoundStore store;
  std::atomic<bool> loaded{false};
};

ProcessSounds& process_sounds() {
  static ProcessSounds sounds;
  return sounds;
}

}  // namespace

SoundStore SoundStore::load(const fs::path& folder) {
  SoundStore store;
  for (const SoundSlot slot : kSoundSlots)
    store.slots_[static_cast<std::size_t>(slot)] = read_whole_file(folder / file_name(slot));
  return store;
}

fs::path sound_resources_folder() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error || !executable.has_parent_path()) return "resources";
  return executable.parent_path() / "resources";
}

void load_feedback_sounds() {
  ProcessSounds& sounds = process_sounds();
  std::call_once(sounds.load_once, [&] {
    sounds.store = SoundStore::load(sound_resources_folder());
    sounds.loaded.store(true, std::memory_order_release);
  });
}

const SoundStore& feedback_sound_store() {
  static const SoundStore empty;
  const ProcessSounds& sounds = process_sounds();
  return sounds.loaded.load(std::memory_order_acquire) ? sounds.store : empty;
}

}  // namespace tavrelo::services
