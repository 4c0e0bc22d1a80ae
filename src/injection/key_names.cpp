#include "injection/key_names.h"

#include <string>
#include <unordered_map>

namespace tavrelo::variable {

namespace {

std::unordered_map<std::string, Key> build_key_table() {
  std::unordered_map<std::string, Key> table = {
      {"alt", Key::Alt},
      {"backspace", Key::Backspace},
      {"control", Key::Ctrl},
      {"ctrl", Key::Ctrl},
      {"shift", Key::Shift},
      {"windows", Key::Windows},
      {"win", Key::Windows},
      {"meta", Key::Windows},
      {"enter", Key::Enter},
      {"tab", Key::Tab},
      {"space", Key::Space},
      {"escape", Key::Escape},
      {"esc", Key::Escape},
      {"insert", Key::Insert},
      {"delete", Key::Delete},
      {"home", Key::Home},
      {"end", Key::End},
      {"pageup", Key::PageUp},
      {"pagedown", Key::PageDown},
      {"up", Key::Up},
      {"down", Key::Down},
      {"left", Key::Left},
      {"right", Key::Right},
      {"printscreen", Key::PrintScreen},
      {"print_screen", Key::PrintScreen},
      {"pause", Key::Pause},
      {"numlock", Key::NumLock},
      {"num_lock", Key::NumLock},
  };
  for (int i = 0; i < 12; ++i)
    table.emplace("f" + std::to_string(i + 1), static_cast<Key>(static_cast<int>(Key::F1) + i));
  for (int i = 0; i < 26; ++i)
    table.emplace(std::string(1, static_cast<char>('a' + i)), static_cast<Key>(static_cast<int>(Key::A) + i));
  for (int i = 0; i < 10; ++i)
    table.emplace(std::string(1, static_cast<char>('0' + i)),
                  static_cast<Key>(static_cast<int>(Key::Digit0) + i));
  return table;
}

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  static const std::unordered_map<std::string, Key> table = build_key_table();
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  auto found = table.find(lower);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

}  // namespace tavrelo::variable
