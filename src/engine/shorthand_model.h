#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/json.h"

// Which model rewrites shorthand, and whether memory pressure skips the local model.
namespace tavrelo::engine {

using PreferenceReader = std::function<std::optional<std::string>(std::string_view key)>;

inline constexpr double kDefaultShorthandRamThreshold = 80.0;

struct ShorthandModelSettings {
  std::string model;         // smart_shorthand_model, else shorthand_model, else our own model
  std::string idle_timeout;  // keep-alive; "5s" when missing or blank
  double ram_threshold = kDefaultShorthandRamThreshold;
};

ShorthandModelSettings read_shorthand_model_settings(const PreferenceReader& read);

// The configured model unless memory use has reached a positive threshold; then the first
// installed model with "cloud" in its name, else the text model when it is one, else none.
std::optional<std::string> select_shorthand_model(const std::string& configured, double threshold, double ram,
                                                  const std::vector<std::string>& installed,
                                                  std::string_view text_model);

// Whether the threshold asks for the installed list at all.
bool memory_under_pressure(double threshold, double ram);

// The generation options for a text: twice its bytes as the answer limit, within [low, high].
Json shorthand_options(std::string_view text, std::size_t low, std::size_t high);

// A number as the log and the toast show it: "80", "85.5".
std::string plain_number(double value);
// One decimal: "85.0".
std::string one_decimal(double value);

}  // namespace tavrelo::engine
