#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "desktop/feedback_sounds/sound_store.h"
#include "desktop/feedback_sounds/sound_tool/tone_synthesis.h"
#include "desktop/feedback_sounds/sound_tool/vorbis_encoding.h"

namespace tavrelo::testing {

// Writes the program's six sound files into `folder` (made when missing), leaving out `missing`.
inline void write_sound_files(const std::filesystem::path& folder,
                              std::optional<services::SoundSlot> missing = {}) {
  namespace tool = services::sound_tool;
  std::filesystem::create_directories(folder);
  for (const auto& spec : tool::feedback_sound_specs()) {
    if (missing && spec.file_name == services::file_name(*missing)) continue;
    auto encoded = tool::encode_ogg_vorbis(tool::synthesise(spec.tone), tool::kSampleRate);
    ASSERT_TRUE(encoded.ok()) << encoded.error_text();
    std::ofstream out(folder / spec.file_name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(encoded->data()), static_cast<std::streamsize>(encoded->size()));
  }
}

}  // namespace tavrelo::testing
