#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Plain values shared by every platform facility.
namespace tavrelo::platform {

// Native handles and ids; 0 always means "none".
using WindowHandle = std::uint64_t;
using ProcessId = std::uint32_t;
using ThreadId = std::uint32_t;
using HookHandle = std::uint64_t;

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

// 8-bit RGBA pixels, rows top to bottom.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
  bool operator==(const RgbaImage&) const = default;
};

using Bytes = std::vector<std::uint8_t>;

}  // namespace tavrelo::platform
