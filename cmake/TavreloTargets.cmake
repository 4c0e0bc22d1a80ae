# Shared helpers so that each area's CMakeLists.txt stays a few lines long.

set(TAVRELO_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# Unity builds: a target's sources are compiled in batches, one translation unit per batch, so the
# heavy headers (JSON, HTTP, GoogleTest, GTK) are read once per batch instead of once per file. A
# batch never spans folders: a folder is one concern, and the X11 and GTK folders keep the macros
# their headers define among themselves. Names at file scope must therefore be unique per target
# (an anonymous namespace does not separate files of one batch).
option(TAVRELO_UNITY_BUILD "Compile each target's sources in batches of one folder" ON)
set(TAVRELO_UNITY_BATCH_SIZE 12 CACHE STRING "Sources per batch of a library")
set(TAVRELO_UNITY_TEST_BATCH_SIZE 8 CACHE STRING "Sources per batch of a test executable")

# tavrelo_unity_batches(TARGET SIZE): groups TARGET's C++ sources by folder into batches of SIZE.
# A source marked SKIP_UNITY_BUILD_INCLUSION (a system header clash) keeps its own unit.
function(tavrelo_unity_batches target size)
  if(NOT TAVRELO_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(folders "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    get_filename_component(folder ${source} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND folder_${key} ${source})
    list(APPEND folders ${key})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(key IN LISTS folders)
    set(batch 0)
    set(count 0)
    foreach(source IN LISTS folder_${key})
      set_property(SOURCE ${source} PROPERTY UNITY_GROUP "${key}_${batch}")
      math(EXPR count "${count} + 1")
      if(count EQUAL size)
        math(EXPR batch "${batch} + 1")
        set(count 0)
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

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
  tavrelo_unity_batches(${name} ${TAVRELO_UNITY_BATCH_SIZE})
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
  tavrelo_unity_batches(${name} ${TAVRELO_UNITY_TEST_BATCH_SIZE})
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
