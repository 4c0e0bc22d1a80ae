#include "services/assistant_actions/snippet_action.h"

#include <algorithm>

#include "services/assistant_actions/payload_fields.h"

namespace tavrelo::assistant_actions {

namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::string> resolve_group(const HubActionServices& services, const std::string& reference) {
  const auto groups = services.list_groups();
  if (!groups) return std::nullopt;
  const auto match = std::ranges::find_if(*groups, [&](const snippets::Group& group) {
    return group.uuid == reference || equal_ignoring_ascii_case(group.name, reference);
  });
  if (match == groups->end()) return std::nullopt;
  return match->uuid;
}

}  // namespace

ProposedSnippet proposed_snippet_from(const Json& payload) {
  ProposedSnippet snippet;
  snippet.keyword = payload_text(payload, {"keyword"}).value_or("//snip");
  snippet.text = payload_text(payload, {"snippet", "snippet_text", "text"}).value_or("");
  snippet.name = payload_text(payload, {"name", "title"}).value_or("Generated Snippet");
  snippet.description = payload_text(payload, {"description"}).value_or("AI Created Snippet");
  snippet.content_type = payload_text(payload, {"content_type"}).value_or("Text");
  snippet.group_uuid = payload_text(payload, {"group", "group_id"});
  return snippet;
}

Result<std::string> create_proposed_snippet(const HubActionServices& services, const Json& payload) {
  ProposedSnippet snippet = proposed_snippet_from(payload);
  if (snippet.group_uuid) snippet.group_uuid = resolve_group(services, *snippet.group_uuid);
  auto uuid = services.create_snippet(snippet);
  if (!uuid) return Error("Failed to create snippet: " + uuid.error_text());
  services.announce_snippet_saved();
  return "Snippet '" + snippet.keyword + "' (UUID: " + *uuid + ") saved successfully.";
}

}  // namespace tavrelo::assistant_actions
