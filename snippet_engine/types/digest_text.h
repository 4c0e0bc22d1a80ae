#pragma once

#include <string>
#include <utility>
#include <vector>

#include "snippet_engine/types/group.h"
#include "snippet_engine/types/snippet.h"

// The diagnostic text form of records ("Snippet { uuid: \"...\", group_id: None, ... }") over
// which the backup integrity digest is computed; it must stay byte-stable across versions.
namespace tavrelo::snippets {

std::string snippet_digest_text(const Snippet& snippet);
std::string group_digest_text(const Group& group);
std::string snippet_list_digest_text(const std::vector<Snippet>& snippets);
std::string group_list_digest_text(const std::vector<Group>& groups);
// Key/value rows as "[(\"key\", \"value\"), ...]".
std::string pair_list_digest_text(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace tavrelo::snippets
