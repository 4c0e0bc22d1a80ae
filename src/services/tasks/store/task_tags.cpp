#include "services/tasks/store/task_tags.h"

#include "utils/json_reader.h"
#include "utils/json_writer.h"

namespace tavrelo::tasks {

std::string tags_to_json(const Tags& tags) {
  return json::to_text(json::write_value(tags));
}

Tags tags_from_json(std::string_view text) {
  auto tags = json::read_text<Tags>(text);
  return tags ? std::move(tags).value() : Tags{};
}

}  // namespace tavrelo::tasks
