#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "host/desktop/single_instance.h"

// One running program per user and data folder: a later start hands its command line over and
// ends.
namespace tavrelo::setup {

struct InstanceRole {
  bool primary = true;
  // Held by the primary for its whole life; none when the claim itself failed (the start then
  // runs as primary without hearing later starts).
  std::unique_ptr<host::PrimaryInstance> instance;
};

// Claims the data folder for this process or forwards `launch` to the process that holds it.
// Later starts reach `on_launch` on the instance's listener thread.
InstanceRole acquire_single_instance(const std::filesystem::path& data_folder, const host::InstanceLaunch& launch,
                                     host::PrimaryInstance::Handler on_launch);

// The main window's handle as the primary wrote it: a signed decimal, blanks around it allowed;
// none for a missing file, any other text, an overflow or 0.
std::optional<std::int64_t> read_primary_window_handle(const std::filesystem::path& data_folder);

// A signed 64-bit decimal with at most one leading sign, blanks around it; none otherwise.
std::optional<std::int64_t> parse_window_handle(std::string_view text);

}  // namespace tavrelo::setup
