#include "platform/image_scaling.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace tavrelo::platform {

namespace {

constexpr std::size_t kChannels = 4;

// The input samples one output sample averages: a run of neighbours and their weights (which sum
// to 1). The filter is a triangle as wide as two output samples, so every input sample counts.
struct Taps {
  std::uint32_t first = 0;
  std::vector<float> weights;
};

std::vector<Taps> triangle_taps(std::uint32_t input, std::uint32_t output) {
  const double step = static_cast<double>(input) / output;  // input samples per output sample, >= 1
  const double radius = std::max(step, 1.0);
  std::vector<Taps> taps(output);
  for (std::uint32_t out = 0; out < output; ++out) {
    const double centre = (out + 0.5) * step - 0.5;
    const auto first = static_cast<std::int64_t>(std::max(0.0, std::ceil(centre - radius)));
    const auto last = static_cast<std::int64_t>(std::min<double>(input - 1, std::floor(centre + radius)));
    Taps& tap = taps[out];
    double total = 0;
    std::vector<double> weights;
    for (std::int64_t at = first; at <= last; ++at) {
      const double weight = std::max(0.0, 1.0 - std::abs(static_cast<double>(at) - centre) / radius);
      weights.push_back(weight);
      total += weight;
    }
    // The sample nearest the centre is at most half a step away, so the total is positive.
    tap.first = static_cast<std::uint32_t>(first);
    tap.weights.reserve(weights.size());
    for (double weight : weights) tap.weights.push_back(static_cast<float>(weight / total));
  }
  return taps;
}

// One input row scaled across to the output width.
std::vector<float> scaled_row(const std::uint8_t* row, const std::vector<Taps>& across) {
  std::vector<float> out(across.size() * kChannels, 0.0f);
  for (std::size_t x = 0; x < across.size(); ++x) {
    const Taps& tap = across[x];
    float* target = out.data() + x * kChannels;
    const std::uint8_t* source = row + std::size_t{tap.first} * kChannels;
    for (float weight : tap.weights) {
      for (std::size_t c = 0; c < kChannels; ++c) target[c] += weight * source[c];
      source += kChannels;
    }
  }
  return out;
}

// Weights are positive and sum to 1, so a value lies within 0 and 255 up to rounding error.
std::uint8_t to_byte(float value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

RgbaImage scaled(const RgbaImage& image, ImageSize size) {
  const std::vector<Taps> across = triangle_taps(image.width, size.width);
  const std::vector<Taps> down = triangle_taps(image.height, size.height);
  const std::size_t input_stride = std::size_t{image.width} * kChannels;
  RgbaImage out{size.width, size.height, Bytes(std::size_t{size.width} * size.height * kChannels)};
  // The rows scaled across that the current output row needs; consecutive output rows share most
  // of them, so each input row is scaled once.
  std::deque<std::vector<float>> rows;
  std::uint32_t first_row = 0;
  std::vector<float> sum(std::size_t{size.width} * kChannels);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const Taps& tap = down[y];
    while (!rows.empty() && first_row < tap.first) rows.pop_front(), ++first_row;
    if (rows.empty()) first_row = tap.first;
    while (rows.size() < tap.weights.size())
      rows.push_back(scaled_row(image.pixels.data() + (first_row + rows.size()) * input_stride, across));
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::size_t i = 0; i < tap.weights.size(); ++i) {
      const float weight = tap.weights[i];
      const float* row = rows[i].data();
      for (std::size_t at = 0; at < sum.size(); ++at) sum[at] += weight * row[at];
    }
    std::transform(sum.begin(), sum.end(), out.pixels.begin() + y * sum.size(), to_byte);
  }
  return out;
}

}  // namespace

ImageSize fitted_size(std::uint32_t width, std::uint32_t height, std::uint32_t max_side) {
  if (width <= max_side && height <= max_side) return {width, height};
  const std::uint32_t longer = std::max(width, height);
  // Integer arithmetic: the shorter side is rounded half up and kept within 1 and `max_side`.
  const auto shorter_side = [&](std::uint32_t length) {
    const std::uint64_t rounded =
        (std::uint64_t{length} * max_side * 2 + longer) / (std::uint64_t{longer} * 2);
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(rounded, 1, max_side));
  };
  return {width == longer ? max_side : shorter_side(width),
          width == longer ? shorter_side(height) : max_side};
}

Result<RgbaImage> fit_within(RgbaImage image, std::uint32_t max_side) {
  if (image.width == 0 || image.height == 0) return Error("Image has no pixels");
  if (image.pixels.size() != std::size_t{image.width} * image.height * kChannels)
    return Error("Pixel buffer does not match the image size");
  if (max_side == 0) return Error("Image has no pixels");
  const ImageSize size = fitted_size(image.width, image.height, max_side);
  if (size.width == image.width && size.height == image.height) return image;
  return scaled(image, size);
}

}  // namespace tavrelo::platform
