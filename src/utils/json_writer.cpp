#include "utils/json_writer.h"

#include <charconv>
#include <cstdlib>
#include <iterator>

namespace tavrelo::json {

Json float32_number(float value) {
  char text[32];
  const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
  return Json(std::strtod(std::string(text, end).c_str(), nullptr));
}

std::string to_text(const Json& value, Layout layout) {
  const int indent = layout == Layout::Pretty ? 2 : -1;
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tavrelo::json
