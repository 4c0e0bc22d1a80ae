#include "utils/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrelo {
namespace {

TEST(SharedLibrary, BoundFunctionsAreTheLibrarysOwn) {
  SharedLibrary library("libm.so.6");
  double (*cosine)(double) = nullptr;
  library.bind(cosine, "cos");
  ASSERT_TRUE(library.status().ok()) << library.status().error_text();
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

// A feature whose library is missing, or older than the functions it needs, is told why, by name.
TEST(SharedLibrary, AMissingLibraryOrFunctionIsAnErrorThatNamesIt) {
  struct Case {
    const char* file;
    const char* function;
    const char* named;
  };
  const Case cases[] = {
      {"libtavrelo-no-such-library.so.1", "cos", "libtavrelo-no-such-library.so.1"},
      {"libm.so.6", "tavrelo_no_such_function", "tavrelo_no_such_function"},
  };
  for (const auto& c : cases) {
    SharedLibrary library(c.file);
    void (*function)() = nullptr;
    library.bind(function, c.function);
    EXPECT_EQ(function, nullptr) << c.file;
    const Status status = library.status();
    ASSERT_FALSE(status.ok()) << c.file;
    EXPECT_NE(status.error_text().find(c.named), std::string::npos) << status.error_text();
  }
}

// The first missing function is the one reported; later ones found still bind.
TEST(SharedLibrary, TheFirstMissingFunctionIsReported) {
  SharedLibrary library("libm.so.6");
  void (*first)() = nullptr;
  void (*second)() = nullptr;
  double (*sine)(double) = nullptr;
  library.bind(first, "tavrelo_first_missing");
  library.bind(second, "tavrelo_second_missing");
  library.bind(sine, "sin");
  EXPECT_NE(sine, nullptr);
  EXPECT_NE(library.status().error_text().find("tavrelo_first_missing"), std::string::npos);
}

}  // namespace
}  // namespace tavrelo
