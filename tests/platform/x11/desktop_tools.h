#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "support/eventually.h"

// Driving the private X server from outside, as another program would: xclip and xdotool.
namespace tavrelo::testing {

// Runs `command` through the shell and returns its standard output; none when it fails.
std::optional<std::string> command_output(const std::string& command);
// Runs `command` with `input` on its standard input; false when it fails.
bool command_with_input(const std::string& command, const std::string& input);

// The CLIPBOARD selection through xclip; a target of "" is the default text target.
bool xclip_put(const std::string& data, const std::string& target = "");
std::optional<std::string> xclip_get(const std::string& target = "");

platform::Bytes bytes_of(const std::string& text);
std::string text_of(const platform::Bytes& bytes);

}  // namespace tavrelo::testing
