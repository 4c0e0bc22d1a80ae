#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The decisions of one activity sample that depend on its texts and counts alone.
namespace tavrelo::activity {

// "private_browsing" or "sensitive_app" when the sample must be withheld; none when allowed.
std::optional<std::string> privacy_reason(std::string_view app_name, std::string_view window_title);

// The site of a browser address: the host, lower-cased, without user, port and trailing dots;
// none when it has no dot.
std::optional<std::string> domain_of(std::string_view address);

// "Development", "Communication", "Entertainment", "Productivity", "Browsing" or "Unknown": from
// the domain first, then from the application's name.
std::string category_of(const std::optional<std::string>& domain, std::string_view app_name);

// Words (five keys) per minute, truncated; 0 for no elapsed time.
std::uint32_t words_per_minute(std::uint32_t keystrokes, std::uint32_t elapsed_seconds);

// The running typing averages of one hour of the day, this sample included.
struct TypingBaseline {
  double words_per_minute = 0;
  double deletion_ratio = 0;
};

// The label of a sample with keys: the baseline's suffix carries `utc_hour`.
std::string typing_label(std::uint32_t wpm, float deletion_ratio,
                         const std::optional<TypingBaseline>& baseline, int utc_hour);
// The label of a sample without keys.
std::string pointer_label(std::uint32_t clicks);

}  // namespace tavrelo::activity
