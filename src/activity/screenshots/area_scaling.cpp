#include "activity/screenshots/area_scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavrelo::activity {
namespace {

struct Contribution {
  std::uint32_t source = 0;
  float weight = 0;
};

// For every target index, the source indices its span [t, t + 1) * ratio covers and how much of
// each, the weights summing to 1.
std::vector<std::vector<Contribution>> coverage(std::uint32_t source_size, std::uint32_t target_size) {
  const double ratio = static_cast<double>(source_size) / target_size;
  std::vector<std::vector<Contribution>> spans(target_size);
  for (std::uint32_t target = 0; target < target_size; ++target) {
    const double begin = target * ratio;
    const double end = std::min<double>((target + 1) * ratio, source_size);
    for (auto source = static_cast<std::uint32_t>(begin); source < source_size && source < end; ++source) {
      const double covered = std::min<double>(source + 1, end) - std::max<double>(source, begin);
      if (covered > 0) spans[target].push_back({source, static_cast<float>(covered / (end - begin))});
    }
  }
  return spans;
}

}  // namespace

Result<platform::RgbaImage> scale_by_area(const platform::RgbaImage& source, std::uint32_t width,
                                          std::uint32_t height) {
  if (width == 0 || height == 0 || source.width == 0 || source.height == 0 ||
      source.pixels.size() != std::size_t{source.width} * source.height * 4)
    return Error("Pixel buffer does not match the image size");
  const auto columns = coverage(source.width, width);
  const auto rows = coverage(source.height, height);
  // Rows first into floats, then columns, so that each source pixel is read once per target row span.
  std::vector<float> row_sums(std::size_t{source.width} * 4);
  platform::RgbaImage target;
  target.width = width;
  target.height = height;
  target.pixels.resize(std::size_t{width} * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::fill(row_sums.begin(), row_sums.end(), 0.0f);
    for (const Contribution& row : rows[y]) {
      const std::uint8_t* line = source.pixels.data() + std::size_t{row.source} * source.width * 4;
      for (std::size_t i = 0; i < row_sums.size(); ++i) row_sums[i] += line[i] * row.weight;
    }
    std::uint8_t* out = target.pixels.data() + std::size_t{y} * width * 4;
    for (std::uint32_t x = 0; x < width; ++x) {
      float channels[4] = {0, 0, 0, 0};
      for (const Contribution& column : columns[x])
        for (int c = 0; c < 4; ++c)
          channels[c] += row_sums[std::size_t{column.source} * 4 + c] * column.weight;
      for (int c = 0; c < 4; ++c)
        out[std::size_t{x} * 4 + c] =
            static_cast<std::uint8_t>(std::clamp(std::lround(channels[c]), 0L, 255L));
    }
  }
  return target;
}

}  // namespace tavrelo::activity
