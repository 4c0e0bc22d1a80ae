#pragma once

#include <string>
#include <string_view>

// Spoken punctuation and layout commands ("comma", "new line", "titik dua", ...) turned into the
// characters they name, before the transcript reaches the dictionary and the model.
namespace tavrelo::voice_actions {

// Every phrase of the table, in table order, replaced wherever it stands as whole words, ignoring
// case. Spaces around a phrase stay; the refinement tidies them.
std::string apply_voice_commands(std::string_view text);

}  // namespace tavrelo::voice_actions
