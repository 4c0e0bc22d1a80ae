#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/types.h"
#include "utils/result.h"

// The current user's settings registry: values named inside keys ("Software\\...\\Run"). Key
// paths and value names compare without regard to ASCII case.
namespace tavrelo::platform {

using RegistryValue = std::variant<std::string, std::uint32_t, Bytes>;  // string, dword, binary

class Registry {
 public:
  virtual ~Registry() = default;

  virtual Result<std::optional<RegistryValue>> read(std::string_view key, std::string_view name) = 0;
  virtual Status write(std::string_view key, std::string_view name, const RegistryValue& value) = 0;
  // False when the value did not exist.
  virtual Result<bool> remove(std::string_view key, std::string_view name) = 0;
};

}  // namespace tavrelo::platform
