# Shared helpers so that each area's CMakeLists.txt stays a few lines long.

set(TAVRELO_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# The .cpp files below the calling folder, so that adding a file needs no edit of a shared list.
macro(tavrelo_folder_sources out)
  file(GLOB_RECURSE ${out} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
endmacro()

# tavrelo_library(NAME [SOURCES files...] [DEPS targets...])
# A static library for one area (all .cpp files below its folder unless SOURCES is given);
# every area library is linked into the program.
function(tavrelo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    tavrelo_folder_sources(ARG_SOURCES)
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${TAVRELO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TAVRELO_AREA_LIBRARIES ${name})
endfunction()

# tavrelo_test(NAME [SOURCES files...] [DEPS targets...])
# One GoogleTest executable per test area (all .cpp files below its folder), discovered by ctest.
function(tavrelo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    tavrelo_folder_sources(ARG_SOURCES)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${TAVRELO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tavrelo_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# tavrelo_bench(NAME [SOURCES files...] [DEPS targets...])
function(tavrelo_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    tavrelo_folder_sources(ARG_SOURCES)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TAVRELO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt, so that
# an area brings its own build file without touching a shared list.
function(tavrelo_add_area_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
