#include "utils/json_writer.h"

namespace tavrelo::json {

std::string to_text(const Json& value, Layout layout) {
  const int indent = layout == Layout::Pretty ? 2 : -1;
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tavrelo::json
