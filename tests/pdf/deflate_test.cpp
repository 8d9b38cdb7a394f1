// Deflating data in pieces as it is made: the bytes must be those of one zlib call
// over the whole data, however the data is cut and however large the result.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pdf/deflate.h"
#include "pdf/errors.h"
#include "pdf_inspect.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

std::string Noisy(std::size_t size) {
  std::string data(size, '\0');
  std::uint32_t state = 2463534242u;
  for (char& c : data) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    c = static_cast<char>(state);
  }
  return data;
}

std::string Flat(std::size_t size) { return std::string(size, '\0'); }

// Runs of a few values, like a cartoon's rows.
std::string Patterned(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7919) % 251 / 16);
  return data;
}

std::string Written(const TDeflated& deflated) {
  THeapMemoryStream target;
  deflated.WriteTo(target);
  EXPECT_EQ(target.Size(), deflated.Size);
  return target.ReadFromStart(target.Size());
}

struct DataCase {
  const char* name;
  std::string (*make)(std::size_t);
  std::size_t size;
};

class DeflateInPieces : public ::testing::TestWithParam<DataCase> {};

TEST_P(DeflateInPieces, GivesTheBytesOfOneCall) {
  const std::string data = GetParam().make(GetParam().size);
  const std::string expected = test::OneCallDeflate(data);
  ASSERT_EQ(test_support::Inflate(expected), data);
  // Pieces of one byte, of an odd size, of the writer's buffer, of the samples'
  // pieces, and all at once; the first output piece sized for the data or not.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{511}, std::size_t{65536}, data.size()}) {
    if (piece < 511 && data.size() > 100'000) continue;
    for (const bool sized : {true, false}) {
      SCOPED_TRACE("pieces of " + std::to_string(piece) + (sized ? ", sized" : ", unsized"));
      TDeflateStream stream(sized ? data.size() : 0);
      for (std::size_t at = 0; at < data.size(); at += piece) {
        stream.Write(data.data() + at, std::min(piece, data.size() - at));
      }
      EXPECT_EQ(stream.Position(), data.size());
      const std::string deflated = Written(stream.Finish());
      // (Not EXPECT_EQ: a mismatch would print megabytes.)
      EXPECT_TRUE(deflated == expected) << deflated.size() << " bytes against " << expected.size();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Data, DeflateInPieces,
    ::testing::Values(DataCase{"Noisy100", Noisy, 100}, DataCase{"Patterned5000", Patterned, 5000},
                      DataCase{"FlatOverAPieceOfOutput", Flat, 3'000'000},
                      // Deflated noise is a little larger than the data: more than
                      // one output piece of 1 MiB.
                      DataCase{"NoisyOverAPieceOfOutput", Noisy, 1'100'000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeflateStream, TakesNothingAfterTheEnd) {
  TDeflateStream stream(10);
  stream.Write("0123456789", 10);
  EXPECT_EQ(Written(stream.Finish()), test::OneCallDeflate("0123456789"));
  EXPECT_THROW(stream.Write("x", 1), EStreamError);
  EXPECT_THROW(stream.Finish(), EStreamError);
}

}  // namespace
}  // namespace tarnwell::pdf
