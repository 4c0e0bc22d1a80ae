# Sanitizer builds: TAVRELO_SANITIZE (address + undefined behaviour) or TAVRELO_TSAN (threads).
# The two runtimes cannot share one process, so at most one of them is on.
option(TAVRELO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TAVRELO_TSAN "Build with ThreadSanitizer" OFF)
# The fuzzers (clang only): everything is built with AddressSanitizer, UndefinedBehaviorSanitizer
# and the fuzzer's coverage, so that a fault anywhere below a fuzzed parser is found.
option(TAVRELO_FUZZ "Build the fuzzers with libFuzzer" OFF)

if(TAVRELO_SANITIZE AND TAVRELO_TSAN)
  message(FATAL_ERROR "TAVRELO_SANITIZE and TAVRELO_TSAN cannot be combined")
endif()

if(TAVRELO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVRELO_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TAVRELO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TAVRELO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# A sanitizer brings its own allocator, which has to see every allocation to track it; the
# program's faster allocator is linked only into plain builds.
if(TAVRELO_SANITIZE OR TAVRELO_TSAN OR TAVRELO_FUZZ)
  set(TAVRELO_ALLOCATOR "")
else()
  set(TAVRELO_ALLOCATOR mimalloc)
endif()
