#include "window_model/labels.h"

#include <algorithm>

namespace tavrelo::host {

namespace {

constexpr std::size_t kMaxLabelLength = 64;

bool is_label_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '/' || c == ':';
}

}  // namespace

bool is_valid_label(std::string_view label) {
  return !label.empty() && label.size() <= kMaxLabelLength &&
         std::all_of(label.begin(), label.end(), is_label_char);
}

}  // namespace tavrelo::host
