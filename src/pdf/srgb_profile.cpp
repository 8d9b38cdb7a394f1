#include "pdf/srgb_profile.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarnwell::pdf {

namespace {

using TVector = std::array<double, 3>;
using TMatrix = std::array<TVector, 3>;

TVector Multiply(const TMatrix& m, const TVector& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

TMatrix Inverse(const TMatrix& m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  TMatrix inverse{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // The cofactor of (c, r), from the rows and columns other than c and r.
      const int r0 = (c + 1) % 3, r1 = (c + 2) % 3, c0 = (r + 1) % 3, c1 = (r + 2) % 3;
      inverse[r][c] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  }
  return inverse;
}

// XYZ of a chromaticity at luminance 1.
TVector FromChromaticity(double x, double y) { return {x / y, 1.0, (1.0 - x - y) / y}; }

// The PCS illuminant of ICC profiles, D50, as the header and white point give it.
constexpr TVector kD50 = {0.9642, 1.0, 0.8249};

// The sRGB primaries' XYZ under D50: the RGB to XYZ matrix of the IEC 61966-2-1
// chromaticities (white D65), adapted to D50 with the Bradford cone response.
TMatrix AdaptedPrimaries() {
  const TVector white = FromChromaticity(0.3127, 0.3290);
  const TVector primaries[3] = {FromChromaticity(0.64, 0.33), FromChromaticity(0.30, 0.60),
                                FromChromaticity(0.15, 0.06)};
  TMatrix chromaticities{};
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) chromaticities[r][c] = primaries[c][r];
  }
  // Scale each primary so that the three add up to the white point.
  const TVector scale = Multiply(Inverse(chromaticities), white);
  constexpr TMatrix kBradford = {{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
  const TVector fromCone = Multiply(kBradford, white);
  const TVector toCone = Multiply(kBradford, kD50);
  const TMatrix back = Inverse(kBradford);
  TMatrix adapted{};  // adapted[c] = XYZ of primary c under D50
  for (int c = 0; c < 3; ++c) {
    TVector xyz{};
    for (int r = 0; r < 3; ++r) xyz[r] = chromaticities[r][c] * scale[c];
    TVector cone = Multiply(kBradford, xyz);
    for (int k = 0; k < 3; ++k) cone[k] *= toCone[k] / fromCone[k];
    adapted[c] = Multiply(back, cone);
  }
  return adapted;
}

// The big-endian fields of an ICC profile.
class TProfileBytes {
 public:
  void U8(std::uint8_t value) { bytes_ += static_cast<char>(value); }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value >> 8));
    U8(static_cast<std::uint8_t>(value));
  }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value >> 16));
    U16(static_cast<std::uint16_t>(value));
  }
  void Signature(std::string_view four) { bytes_.append(four.substr(0, 4)); }
  // s15Fixed16Number.
  void Fixed(double value) { U32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value * 65536.0)))); }
  void Zeros(std::size_t count) { bytes_.append(count, '\0'); }
  void PadTo4() { Zeros((4 - bytes_.size() % 4) % 4); }
  void PatchU32(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
  }
  std::size_t Size() const { return bytes_.size(); }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

constexpr const char* kCopyright = "No copyright, use freely";

}  // namespace

std::string SrgbIccProfile() {
  TProfileBytes profile;
  // Header (128 bytes).
  profile.U32(0);  // the size, set at the end
  profile.U32(0);  // no preferred colour management module
  profile.U32(0x02100000);  // version 2.1
  profile.Signature("mntr");
  profile.Signature("RGB ");
  profile.Signature("XYZ ");
  // Creation date and time, fixed so that every file embeds the same bytes.
  for (const std::uint16_t part : {2024, 1, 1, 0, 0, 0}) profile.U16(part);
  profile.Signature("acsp");
  profile.Zeros(4 + 4 + 4 + 4 + 8);  // platform, flags, manufacturer, model, attributes
  profile.U32(0);  // perceptual rendering intent
  for (const double v : kD50) profile.Fixed(v);
  profile.Zeros(4 + 44);  // creator, reserved

  // Tag table: the tone curve's data stands once, for all three channels.
  struct TTag {
    const char* Signature;
    int Data;  // index into the data blocks below
  };
  constexpr TTag kTags[] = {{"desc", 0}, {"cprt", 1}, {"wtpt", 2}, {"rXYZ", 3}, {"gXYZ", 4},
                            {"bXYZ", 5}, {"rTRC", 6}, {"gTRC", 6}, {"bTRC", 6}};
  constexpr std::size_t kTagCount = sizeof kTags / sizeof kTags[0];
  profile.U32(static_cast<std::uint32_t>(kTagCount));
  const std::size_t table = profile.Size();
  profile.Zeros(kTagCount * 12);

  std::array<std::size_t, 7> offsets{};
  std::array<std::size_t, 7> sizes{};
  auto begin = [&](int block) { offsets[static_cast<std::size_t>(block)] = profile.Size(); };
  auto end = [&](int block) {
    sizes[static_cast<std::size_t>(block)] = profile.Size() - offsets[static_cast<std::size_t>(block)];
    profile.PadTo4();
  };

  // textDescriptionType: the ASCII name with its NUL, no Unicode or Macintosh name.
  begin(0);
  profile.Signature("desc");
  profile.Zeros(4);
  const std::size_t nameLength = std::strlen(kSrgbProfileName) + 1;
  profile.U32(static_cast<std::uint32_t>(nameLength));
  for (std::size_t i = 0; i < nameLength; ++i) profile.U8(static_cast<std::uint8_t>(kSrgbProfileName[i]));
  profile.Zeros(4 + 4 + 2 + 1 + 67);
  end(0);

  begin(1);
  profile.Signature("text");
  profile.Zeros(4);
  for (std::size_t i = 0; i <= std::strlen(kCopyright); ++i) profile.U8(static_cast<std::uint8_t>(kCopyright[i]));
  end(1);

  const TMatrix primaries = AdaptedPrimaries();
  const TVector xyz[4] = {kD50, primaries[0], primaries[1], primaries[2]};
  for (int i = 0; i < 4; ++i) {
    begin(2 + i);
    profile.Signature("XYZ ");
    profile.Zeros(4);
    for (const double v : xyz[i]) profile.Fixed(v);
    end(2 + i);
  }

  // curveType of 256 entries: entry i is the linear light of the 8-bit value i.
  begin(6);
  profile.Signature("curv");
  profile.Zeros(4);
  profile.U32(256);
  for (int i = 0; i < 256; ++i) {
    const double encoded = i / 255.0;
    const double linear = encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
    profile.U16(static_cast<std::uint16_t>(std::lround(linear * 65535.0)));
  }
  end(6);

  for (std::size_t i = 0; i < kTagCount; ++i) {
    const std::size_t at = table + i * 12;
    const auto block = static_cast<std::size_t>(kTags[i].Data);
    std::uint32_t signature = 0;
    for (std::size_t k = 0; k < 4; ++k) signature = signature << 8 | static_cast<unsigned char>(kTags[i].Signature[k]);
    profile.PatchU32(at, signature);
    profile.PatchU32(at + 4, static_cast<std::uint32_t>(offsets[block]));
    profile.PatchU32(at + 8, static_cast<std::uint32_t>(sizes[block]));
  }
  profile.PatchU32(0, static_cast<std::uint32_t>(profile.Size()));
  return profile.Take();
}

}  // namespace tarnwell::pdf
