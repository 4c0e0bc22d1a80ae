# Shared precompiled headers: the standard library and JSON for every library, GoogleTest and
# GoogleMock as well for the tests. Each is built once and reused by every target (REUSE_FROM), so
# the compile options that shape them (standard, optimisation, -pthread) are the same everywhere.
# Headers whose meaning depends on a target's own definitions (the HTTP library's TLS switches,
# the date library's) stay out. Clang builds (the sanitizers) compile without them.
option(TAVRELO_PRECOMPILED_HEADERS "Reuse shared precompiled headers in every target" ON)

set(TAVRELO_PCH_PRODUCT "")
set(TAVRELO_PCH_TESTS "")
if(TAVRELO_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(TAVRELO_PCH_STANDARD_HEADERS
      <algorithm> <array> <atomic> <chrono> <condition_variable> <cstddef> <cstdint> <deque> <filesystem>
      <functional> <map> <memory> <mutex> <optional> <set> <span> <string> <string_view> <thread>
      <unordered_map> <utility> <variant> <vector>)

  add_library(tavrelo_pch_product OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/anchor.cpp)
  target_compile_options(tavrelo_pch_product PRIVATE ${TAVRELO_WARNINGS})
  target_link_libraries(tavrelo_pch_product PRIVATE nlohmann_json::nlohmann_json Threads::Threads)
  target_precompile_headers(tavrelo_pch_product PRIVATE ${TAVRELO_PCH_STANDARD_HEADERS} <nlohmann/json.hpp>)
  set(TAVRELO_PCH_PRODUCT tavrelo_pch_product)

  if(TAVRELO_BUILD_TESTS)
    add_library(tavrelo_pch_tests OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/anchor.cpp)
    target_compile_options(tavrelo_pch_tests PRIVATE ${TAVRELO_WARNINGS} ${TAVRELO_TEST_OPTIMIZATION})
    target_link_libraries(tavrelo_pch_tests PRIVATE nlohmann_json::nlohmann_json Threads::Threads GTest::gtest
                                                    GTest::gmock)
    target_precompile_headers(tavrelo_pch_tests PRIVATE ${TAVRELO_PCH_STANDARD_HEADERS} <nlohmann/json.hpp>
                              <gtest/gtest.h> <gmock/gmock.h>)
    set(TAVRELO_PCH_TESTS tavrelo_pch_tests)
  endif()
  # A header that could not be used is read as text again: say so instead of silently losing time.
  add_compile_options(-Winvalid-pch)
endif()

# tavrelo_reuse_precompiled_headers(TARGET FROM): TARGET's sources start from FROM's headers.
function(tavrelo_reuse_precompiled_headers target from)
  if(from)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
