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

}  // namespace tavrelo::testing
