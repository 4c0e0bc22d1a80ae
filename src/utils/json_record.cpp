#include "utils/json_record.h"

namespace tavrelo::json::detail {

std::string describe_expected_names(const std::string_view* names, std::size_t count) {
  auto quoted = [](std::string_view name) { return "`" + std::string(name) + "`"; };
  switch (count) {
    case 0:
      return "there are no variants";
    case 1:
      return "expected " + quoted(names[0]);
    case 2:
      return "expected " + quoted(names[0]) + " or " + quoted(names[1]);
    default:
      break;
  }
  std::string text = "expected one of ";
  for (std::size_t i = 0; i < count; ++i) text += (i ? ", " : "") + quoted(names[i]);
  return text;
}

}  // namespace tavrelo::json::detail
