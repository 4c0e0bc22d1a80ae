#include "engine/shorthand_model.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "database/seed_rows.h"
#include "utils/utf8.h"

namespace tavrelo::engine {

namespace {

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool names_cloud_model(std::string_view name) {
  return lower_ascii(name).find("cloud") != std::string::npos;
}

std::optional<double> parse_number(std::string_view text) {
  const std::string_view trimmed = utf8::trim_white_space(text);
  double value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) return std::nullopt;
  return value;
}

}  // namespace

ShorthandModelSettings read_shorthand_model_settings(const PreferenceReader& read) {
  ShorthandModelSettings settings;
  if (auto model = read("smart_shorthand_model"))
    settings.model = *model;
  else if (auto fallback = read("shorthand_model"))
    settings.model = *fallback;
  else
    settings.model = std::string(database::kDefaultSmartShorthandModel);
  const auto timeout = read("smart_shorthand_idle_timeout");
  settings.idle_timeout = timeout && !utf8::trim_white_space(*timeout).empty() ? *timeout : "5s";
  if (const auto threshold = read("smart_shorthand_ram_threshold"))
    settings.ram_threshold = parse_number(*threshold).value_or(kDefaultShorthandRamThreshold);
  return settings;
}

bool memory_under_pressure(double threshold, double ram) {
  return threshold > 0 && ram >= threshold;
}

std::optional<std::string> select_shorthand_model(const std::string& configured, double threshold, double ram,
                                                  const std::vector<std::string>& installed,
                                                  std::string_view text_model) {
  if (!memory_under_pressure(threshold, ram)) return configured;
  const auto cloud = std::find_if(installed.begin(), installed.end(), names_cloud_model);
  if (cloud != installed.end()) return *cloud;
  if (names_cloud_model(text_model)) return std::string(text_model);
  return std::nullopt;
}

Json shorthand_options(std::string_view text, std::size_t low, std::size_t high) {
  return Json{{"temperature", 0.1},
              {"top_p", 0.9},
              {"num_predict", std::clamp<std::size_t>(text.size() * 2, low, high)},
              {"stop", Json::array({"\n\n", "Input:", "Hasil:"})}};
}

std::string plain_number(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string one_decimal(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

}  // namespace tavrelo::engine
