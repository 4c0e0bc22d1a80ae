#include "popups/menu_show_times.h"

#include <array>
#include <atomic>
#include <chrono>

#include "utils/clock.h"

namespace tavrelo::magic_menu {

namespace {

constexpr std::array<std::string_view, 4> kTimedMenus = {"magic-menu", "clipboard-menu", "ai-creator-menu",
                                                         "downloads-menu"};

std::atomic<std::int64_t>* cell_of(std::string_view label) {
  static std::array<std::atomic<std::int64_t>, kTimedMenus.size()> cells{};
  for (std::size_t i = 0; i < kTimedMenus.size(); ++i)
    if (kTimedMenus[i] == label) return &cells[i];
  return nullptr;
}

}  // namespace

std::int64_t now_unix_ms() {
  const auto since_epoch = process_clock().now().time_since_epoch();
  if (since_epoch <= Clock::WallTime::duration::zero()) return 0;
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
}

void record_menu_show_time(std::string_view label) {
  if (auto* cell = cell_of(label)) cell->exchange(now_unix_ms());
}

std::int64_t menu_last_shown_ms(std::string_view label) {
  const auto* cell = cell_of(label);
  return cell ? cell->load() : 0;
}

}  // namespace tavrelo::magic_menu
