# Every library comes from a Debian package installed by scripts/bootstrap.
find_package(PkgConfig REQUIRED)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
# Every part of the program is threaded; one spelling of that for every file (GTK's and GoogleTest's
# flags bring -pthread anyway) keeps the shared precompiled headers valid everywhere.
add_compile_options(-pthread)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(date REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(mimalloc REQUIRED)

pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

if(TAVRELO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TAVRELO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Linking the program and the test programs is a good part of a build; mold does it in a fraction
# of the time of the default linker.
find_program(TAVRELO_MOLD mold)
if(TAVRELO_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# A program depends only on the shared libraries it calls: a test program that reaches no window
# code starts without loading the web view and GTK, which it would otherwise do for each test.
add_link_options(-Wl,--as-needed)
