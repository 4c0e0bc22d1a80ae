#pragma once

#include <string>
#include <vector>

namespace tavrelo::testing {

// The server's whole core keymap: every key code's keysyms, for comparing before and after.
std::vector<unsigned long> server_keymap();

// Gives the key that types `keysym_of_key` other keysyms (by name) until destroyed.
class ScopedKeyMapping {
 public:
  ScopedKeyMapping(const std::string& keysym_of_key, const std::vector<std::string>& keysyms);
  ~ScopedKeyMapping();
  ScopedKeyMapping(const ScopedKeyMapping&) = delete;
  ScopedKeyMapping& operator=(const ScopedKeyMapping&) = delete;

  bool applied() const { return keycode_ != 0; }

 private:
  void* display_ = nullptr;
  unsigned keycode_ = 0;
  std::vector<unsigned long> saved_;
};

// Loads a keymap of the given symbols (e.g. "pc+us+ru:2") into the server and locks `group`;
// puts back a plain US keymap on group 0 when destroyed.
class ScopedServerLayouts {
 public:
  ScopedServerLayouts(const std::string& symbols, int group);
  ~ScopedServerLayouts();
  ScopedServerLayouts(const ScopedServerLayouts&) = delete;
  ScopedServerLayouts& operator=(const ScopedServerLayouts&) = delete;

  bool applied() const { return applied_; }

 private:
  static bool load(void* display, const std::string& symbols);

  void* display_ = nullptr;
  bool applied_ = false;
};

}  // namespace tavrelo::testing
