#include "services/updater/release_version.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace tavrelo::updater {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

std::optional<std::uint64_t> number_of(std::string_view digits) {
  std::uint64_t value = 0;
  if (digits.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

struct ReleaseVersion {
  std::vector<std::uint64_t> numbers;
  std::vector<std::string_view> pre_release;  // empty for a release
};

std::optional<ReleaseVersion> parse_release_version(std::string_view text) {
  if (const std::size_t build = text.find('+'); build != std::string_view::npos) text = text.substr(0, build);
  ReleaseVersion version;
  const std::size_t dash = text.find('-');
  if (dash != std::string_view::npos) {
    version.pre_release = split(text.substr(dash + 1), '.');
    if (std::ranges::any_of(version.pre_release, &std::string_view::empty)) return std::nullopt;
    text = text.substr(0, dash);
  }
  for (std::string_view part : split(text, '.')) {
    const auto number = number_of(part);
    if (!number) return std::nullopt;
    version.numbers.push_back(*number);
  }
  return version;
}

int three_way(auto left, auto right) {
  return left < right ? -1 : (right < left ? 1 : 0);
}

int compare_identifiers(std::string_view left, std::string_view right) {
  const auto left_number = number_of(left);
  const auto right_number = number_of(right);
  if (left_number && right_number) return three_way(*left_number, *right_number);
  if (left_number || right_number) return left_number ? -1 : 1;  // numbers sort first
  return three_way(left, right);
}

}  // namespace

std::optional<int> compare_release_versions(std::string_view left_text, std::string_view right_text) {
  const auto left = parse_release_version(left_text);
  const auto right = parse_release_version(right_text);
  if (!left || !right) return std::nullopt;
  const std::size_t parts = std::max(left->numbers.size(), right->numbers.size());
  for (std::size_t i = 0; i < parts; ++i) {
    const std::uint64_t l = i < left->numbers.size() ? left->numbers[i] : 0;
    const std::uint64_t r = i < right->numbers.size() ? right->numbers[i] : 0;
    if (l != r) return three_way(l, r);
  }
  if (left->pre_release.empty() || right->pre_release.empty())
    return three_way(left->pre_release.empty(), right->pre_release.empty());
  const std::size_t identifiers = std::min(left->pre_release.size(), right->pre_release.size());
  for (std::size_t i = 0; i < identifiers; ++i)
    if (const int order = compare_identifiers(left->pre_release[i], right->pre_release[i]); order != 0)
      return order;
  return three_way(left->pre_release.size(), right->pre_release.size());
}

std::optional<std::string_view> signed_version(std::string_view trusted_comment) {
  constexpr std::string_view kField = "version:";
  while (!trusted_comment.empty()) {
    const std::size_t end = trusted_comment.find_first_of(" \t");
    const std::string_view field = trusted_comment.substr(0, end);
    if (field.starts_with(kField) && field.size() > kField.size()) return field.substr(kField.size());
    if (end == std::string_view::npos) break;
    trusted_comment.remove_prefix(end + 1);
  }
  return std::nullopt;
}

}  // namespace tavrelo::updater
