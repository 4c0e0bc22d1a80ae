#include "support/key_timeline.h"

#include <cstdio>

namespace tavrelo::testing {

namespace {

std::string record_text(const platform::InputRecord& record) {
  char buffer[16];
  if (record.unicode()) {
    std::snprintf(buffer, sizeof buffer, "u%c%04X", record.key_up() ? '-' : '+', record.scan);
  } else {
    std::snprintf(buffer, sizeof buffer, "%c%u%s", record.key_up() ? '^' : 'v', record.vk,
                  record.extended() ? "x" : "");
  }
  return buffer;
}

}  // namespace

KeyTimeline::KeyTimeline() {
  clock->set_on_wait([this](Clock::Duration duration) {
    std::lock_guard guard(mutex_);
    lines_.push_back("wait " +
                     std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()));
  });
}

std::uint32_t KeyTimeline::send_input(std::span<const platform::InputRecord> records) {
  std::string line;
  for (const auto& record : records) line += (line.empty() ? "" : " ") + record_text(record);
  std::lock_guard guard(mutex_);
  lines_.push_back(std::move(line));
  call_sizes_.push_back(records.size());
  return static_cast<std::uint32_t>(records.size());
}

std::int16_t KeyTimeline::key_state(platform::VirtualKey key) {
  return held.contains(key) ? static_cast<std::int16_t>(0xFF80) : 0;
}

std::int16_t KeyTimeline::async_key_state(platform::VirtualKey key) {
  return key_state(key);
}

void KeyTimeline::note(std::string line) {
  std::lock_guard guard(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<std::string> KeyTimeline::lines() const {
  std::lock_guard guard(mutex_);
  return lines_;
}

std::vector<std::size_t> KeyTimeline::call_sizes() const {
  std::lock_guard guard(mutex_);
  return call_sizes_;
}

std::vector<std::string> release_all_lines() {
  return {"^160 ^161 ^162 ^163x ^164 ^165x ^91x ^92x ^16 ^17 ^18 ^91x ^92x"};
}

}  // namespace tavrelo::testing
