#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavrelo::statistics {

inline constexpr std::uint32_t kMaxXp = std::numeric_limits<std::uint32_t>::max();

// Points never wrap: a product or sum past the 32-bit range stays at its top.
constexpr std::uint32_t saturating_mul(std::uint32_t a, std::uint32_t b) {
  const std::uint64_t product = std::uint64_t{a} * b;
  return product > kMaxXp ? kMaxXp : static_cast<std::uint32_t>(product);
}

constexpr std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
  const std::uint64_t sum = std::uint64_t{a} + b;
  return sum > kMaxXp ? kMaxXp : static_cast<std::uint32_t>(sum);
}

// A stored count or sum read as an unsigned 32-bit value, clamped to that range.
constexpr std::uint32_t clamp_to_u32(std::int64_t value) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, kMaxXp));
}

}  // namespace tavrelo::statistics
