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
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "in_${folder}" key)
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

# The .cpp files below the calling folder, so that adding a file needs no edit of a shared list; a
# sub-folder with a CMakeLists.txt of its own builds its files itself.
function(tavrelo_folder_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_builds CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(own_build IN LISTS own_builds)
    get_filename_component(folder ${own_build} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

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
  tavrelo_reuse_precompiled_headers(${name} "${TAVRELO_PCH_PRODUCT}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${TAVRELO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TAVRELO_AREA_LIBRARIES ${name})
endfunction()

# Test code is glue around the program's libraries, which keep their optimisation: it compiles at
# the level made for debugging, which takes about half the time of full optimisation.
set(TAVRELO_TEST_OPTIMIZATION "" CACHE STRING "Optimisation flags for test code (empty: -Og unless Debug)")
if(NOT TAVRELO_TEST_OPTIMIZATION AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(TAVRELO_TEST_OPTIMIZATION -Og)
endif()

# tavrelo_test(NAME [ROOM room] [SOURCES files...] [DEPS targets...])
# The tests of one folder (all .cpp files below it unless SOURCES is given), compiled once into the
# object library NAME and linked into their room's test program, tavrelo_<room>_tests (see
# tavrelo_test_programs). The room is the first folder below tests/ unless ROOM names another.
# A program per room links far faster than one per folder.
function(tavrelo_test name)
  cmake_parse_arguments(ARG "" "ROOM" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_ROOM)
    file(RELATIVE_PATH below_tests ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" ARG_ROOM "${below_tests}")
  endif()
  if(NOT ARG_SOURCES)
    tavrelo_folder_sources(ARG_SOURCES)
  endif()
  add_library(${name} OBJECT ${ARG_SOURCES})
  tavrelo_unity_batches(${name} ${TAVRELO_UNITY_TEST_BATCH_SIZE})
  tavrelo_reuse_precompiled_headers(${name} "${TAVRELO_PCH_TESTS}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${TAVRELO_WARNINGS} ${TAVRELO_TEST_OPTIMIZATION})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} tavrelo_test_support GTest::gtest GTest::gmock)
  set_property(GLOBAL APPEND PROPERTY TAVRELO_TEST_ROOMS ${ARG_ROOM})
  set_property(GLOBAL APPEND PROPERTY TAVRELO_TEST_ROOM_${ARG_ROOM} ${name})
endfunction()

# One GoogleTest program per room, tavrelo_<room>_tests, from the folders that named that room; ctest
# discovers each test of it. The programs share one folder, so that files a test expects beside its
# program (the feedback sounds) are found by every room. Called once every test folder is added.
function(tavrelo_test_programs)
  get_property(rooms GLOBAL PROPERTY TAVRELO_TEST_ROOMS)
  list(REMOVE_DUPLICATES rooms)
  foreach(room IN LISTS rooms)
    get_property(parts GLOBAL PROPERTY TAVRELO_TEST_ROOM_${room})
    add_executable(tavrelo_${room}_tests)
    target_link_libraries(tavrelo_${room}_tests PRIVATE ${parts} GTest::gtest_main)
    # Exported symbols name the frames of a crash report's backtrace, as in the program.
    set_target_properties(tavrelo_${room}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAVRELO_TEST_PROGRAM_DIR}
                                                           ENABLE_EXPORTS ON)
    # A room whose tests start whole desktops may ask for more time per test (TAVRELO_TEST_TIMEOUT_<room>).
    get_property(timeout GLOBAL PROPERTY TAVRELO_TEST_TIMEOUT_${room})
    if(NOT timeout)
      set(timeout 120)
    endif()
    gtest_discover_tests(tavrelo_${room}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout})
  endforeach()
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

# tavrelo_headers_of(NAME IMPORTED): the headers of a library the program opens at its first use
# (utils/shared_library.h) instead of linking it, so that no start loads it before then. Without its
# link flags, a direct call of one of its functions fails the link instead of quietly linking it.
function(tavrelo_headers_of name imported)
  add_library(${name} INTERFACE)
  # Read here, where the imported target is visible, not in the folders that use the headers.
  get_target_property(includes ${imported} INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(options ${imported} INTERFACE_COMPILE_OPTIONS)
  if(includes)
    target_include_directories(${name} SYSTEM INTERFACE ${includes})
  endif()
  if(options)
    target_compile_options(${name} INTERFACE ${options})
  endif()
endfunction()
