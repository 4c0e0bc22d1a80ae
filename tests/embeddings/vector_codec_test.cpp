#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "embeddings/cosine.h"
#include "embeddings/vector_codec.h"

namespace tavrelo::embeddings {
namespace {

EmbeddingBlob float_blob(const EmbeddingVector& values) {
  EmbeddingBlob blob;
  for (float value : values) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) blob.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  return blob;
}

EmbeddingVector wave(std::size_t dimension) {
  EmbeddingVector values(dimension);
  for (std::size_t i = 0; i < dimension; ++i) values[i] = std::sin(static_cast<float>(i) * 0.37f) * 0.9f;
  return values;
}

TEST(VectorCodec, QuantisesOneSignedBytePerValue) {
  const EmbeddingVector values{1.0f, -1.0f, 0.5f, 2.0f, -0.0001f, -1.3f, std::nanf("")};
  const auto blob = encode_embedding_blob(values);
  EXPECT_EQ(blob, (EmbeddingBlob{127, static_cast<std::uint8_t>(-127), 63, 127, 0, static_cast<std::uint8_t>(-127), 0}));
  const auto decoded = decode_embedding_blob(blob);
  ASSERT_EQ(decoded.size(), values.size());
  EXPECT_FLOAT_EQ(decoded[0], 1.0f);
  EXPECT_FLOAT_EQ(decoded[1], -1.0f);
  EXPECT_FLOAT_EQ(decoded[2], 63.0f / 127.0f);
  EXPECT_FLOAT_EQ(decoded[4], 0.0f);
}

TEST(VectorCodec, FullPrecisionBlobsAreStillRead) {
  const auto floats = wave(384);
  EXPECT_EQ(decode_embedding_blob(float_blob(floats)), floats);  // 1536 bytes
  EXPECT_EQ(decode_embedding_blob(float_blob(wave(385))).size(), 385u);
  EXPECT_EQ(decode_embedding_blob(EmbeddingBlob(1537, 5)).size(), 1537u);
  EXPECT_EQ(decode_embedding_blob(EmbeddingBlob(1535, 5)).size(), 1535u);
}

TEST(VectorCodec, LongOneByteVectorsSurviveARestart) {
  for (std::size_t dimension : {768u, 1024u, 1535u, 1536u, 3072u, 4096u}) {
    const auto original = wave(dimension);
    const auto blob = encode_embedding_blob(original);
    const auto decoded = decode_embedding_blob(blob);
    ASSERT_EQ(decoded.size(), dimension) << dimension;
    EXPECT_GT(cosine_similarity(original, decoded), 0.999f) << dimension;
  }
  EXPECT_EQ(encode_embedding_blob(wave(768)).size(), 768u);  // short vectors keep the plain form
}

TEST(VectorCodec, UnmarkedOneByteBlobsFromOlderFilesAreReadAsBytes) {
  EmbeddingBlob old_blob;
  for (float value : wave(1536)) old_blob.push_back(static_cast<std::uint8_t>(quantize_value(value)));
  const auto decoded = decode_embedding_blob(old_blob);
  ASSERT_EQ(decoded.size(), 1536u);
  EXPECT_GT(cosine_similarity(wave(1536), decoded), 0.999f);
}

TEST(Cosine, Cases) {
  const EmbeddingVector v{1.0f, 2.0f, 3.0f};
  const EmbeddingVector minus_v{-1.0f, -2.0f, -3.0f};
  EXPECT_EQ(cosine_similarity(v, EmbeddingVector{1.0f, 2.0f}), 0.0f);
  EXPECT_EQ(cosine_similarity(EmbeddingVector{}, EmbeddingVector{}), 0.0f);
  EXPECT_EQ(cosine_similarity(v, EmbeddingVector{0.0f, 0.0f, 0.0f}), 0.0f);
  EXPECT_NEAR(cosine_similarity(v, v), 1.0f, 1e-6f);
  EXPECT_NEAR(cosine_similarity(v, minus_v), -1.0f, 1e-6f);
  EXPECT_NEAR(cosine_similarity(EmbeddingVector{1.0f, 0.0f}, EmbeddingVector{0.0f, 1.0f}), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace tavrelo::embeddings

namespace tavrelo::embeddings {
namespace {

TEST(Cosine, BatchScoresEqualSingleScoresBitForBit) {
  const auto query = wave(96);
  std::vector<EmbeddingVector> stored;
  for (std::size_t i = 0; i < 21; ++i) {
    EmbeddingVector v(96);
    for (std::size_t j = 0; j < v.size(); ++j) v[j] = std::cos(static_cast<float>(i * 31 + j) * 0.11f);
    stored.push_back(std::move(v));
  }
  stored[3] = EmbeddingVector(96, 0.0f);  // zero vector inside a full block
  stored[10] = EmbeddingVector(95, 1.0f);  // other length breaks a block
  std::vector<const EmbeddingVector*> pointers;
  for (const auto& v : stored) pointers.push_back(&v);
  std::vector<float> batch(stored.size());
  cosine_similarity_batch(query, pointers, batch);
  for (std::size_t i = 0; i < stored.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(batch[i]), std::bit_cast<std::uint32_t>(cosine_similarity(query, stored[i])))
        << i;
}

}  // namespace
}  // namespace tavrelo::embeddings
