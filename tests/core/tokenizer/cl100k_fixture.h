#pragma once

#include <gtest/gtest.h>

#include "core/tokenizer/token_counter.h"

namespace tavrelo::tokenizer {

// Tests over the real cl100k_base vocabulary; a missing or wrong rank file fails them with the
// loader's message rather than skipping them.
class Cl100kTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto& loaded = shared_encoder();
    ASSERT_TRUE(loaded.ok()) << loaded.error_text();
    encoder_ = loaded->get();
  }

  const Encoder& encoder() const { return *encoder_; }

 private:
  const Encoder* encoder_ = nullptr;
};

}  // namespace tavrelo::tokenizer
