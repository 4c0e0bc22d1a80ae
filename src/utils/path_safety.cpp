#include "utils/path_safety.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "utils/utf8.h"

namespace tavrelo {

namespace {

namespace fs = std::filesystem;

// The components of a path after resolving it; empty when it cannot be resolved.
std::vector<fs::path> resolved_components(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return {};
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  if (error) return {};
  std::vector<fs::path> components;
  for (const auto& component : resolved.lexically_normal()) {
    if (!component.empty()) components.push_back(component);
  }
  return components;
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string_view> usable_final_component(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  const std::string_view last = separator == std::string_view::npos ? path : path.substr(separator + 1);
  if (!is_plain_file_name(last) || !utf8::is_valid(last)) return std::nullopt;
  return last;
}

bool lies_within(const fs::path& root, const fs::path& candidate, bool allow_root) {
  const auto root_parts = resolved_components(root);
  const auto candidate_parts = resolved_components(candidate);
  if (root_parts.empty() || candidate_parts.size() < root_parts.size()) return false;
  if (!std::equal(root_parts.begin(), root_parts.end(), candidate_parts.begin())) return false;
  return allow_root || candidate_parts.size() > root_parts.size();
}

Result<fs::path> join_within(const fs::path& root, const fs::path& relative, std::string_view refusal) {
  const fs::path joined = root / relative;
  if (relative.is_absolute() || !lies_within(root, joined)) return Error(std::string(refusal));
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(joined, error), error);
  if (error) return Error(std::string(refusal));
  return resolved;
}

}  // namespace tavrelo
