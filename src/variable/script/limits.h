#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrelo::variable::script {

// Bounds that keep a script short and small. The defaults are the product's.
struct ScriptLimits {
  std::uint64_t max_operations = 5'000;
  std::size_t max_call_depth = 64;
  std::size_t max_variables = 256;       // in one function's scope (the script's body is one)
  std::size_t max_string_size = 65'536;  // bytes, also the total text held by one array or map
  std::size_t max_array_size = 10'000;   // elements, nested arrays included
  std::size_t max_map_size = 10'000;     // entries, nested maps included
  std::size_t max_value_depth = 64;      // arrays and maps inside arrays and maps
  std::size_t max_expression_depth = 64;
  std::size_t max_function_expression_depth = 32;
};

}  // namespace tavrelo::variable::script
