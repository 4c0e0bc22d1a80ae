#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavrelo {

// Fills `out` from the operating system's cryptographically secure generator. A generator that
// cannot deliver leaves nothing safe to do, so the process stops.
void fill_secure_random(std::span<std::uint8_t> out);

// A random (version 4) UUID in lower-case hyphenated form, 36 characters.
std::string new_uuid_v4();

// The hyphenated 8-4-4-4-12 form of hexadecimal digits (either case), 36 characters: safe to use
// as one path component.
bool is_uuid_text(std::string_view text);

}  // namespace tavrelo
