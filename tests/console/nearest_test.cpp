// The program's rounding of positions and indexes, against the C
// library's nearest-even rounding it stands in for.
#include "console/nearest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kal {
namespace {

int LibraryNearest(float value) { return static_cast<int>(std::nearbyint(value)); }

TEST(Nearest, HalvesGoToTheEvenNumber) {
  struct Case {
    float value;
    int nearest;
  };
  const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {0.49999997f, 0},
                        {2.5000002f, 3}, {-0.0f, 0}, {80.5f, 80}, {8388607.5f, 8388608}, {8388609.0f, 8388609}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Nearest(c.value), c.nearest);
    EXPECT_EQ(Nearest(c.value), LibraryNearest(c.value));
  }
}

// Every quarter from -1024 to 1024 and the values on either side of it,
// and a stride through every single-precision value up to 2^30, round as
// the library rounds them.
TEST(Nearest, AgreesWithTheLibraryOverTheRange) {
  for (int quarter = -4096; quarter <= 4096; ++quarter) {
    const float value = static_cast<float>(quarter) / 4;
    for (const float v : {value, std::nextafter(value, -2048.0f), std::nextafter(value, 2048.0f)}) {
      ASSERT_EQ(Nearest(v), LibraryNearest(v)) << v;
    }
  }
  for (const std::uint32_t sign : {0u, 0x80000000u}) {
    for (std::uint32_t bits = 0; bits <= 0x4e800000u; bits += 97) {
      float value;
      const std::uint32_t signed_bits = sign | bits;
      std::memcpy(&value, &signed_bits, sizeof value);
      ASSERT_EQ(Nearest(value), LibraryNearest(value)) << value;
    }
  }
}

}  // namespace
}  // namespace kal
