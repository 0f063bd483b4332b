// SPDX-License-Identifier: GPL-2.0-or-later
// The integer arithmetic of the number formatters against the printf digits they replaced:
// the same text for every value class of the format tests and for a large random sample.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "support/number_format_reference.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// From no padding at all to the largest width a byte can hold.
constexpr std::uint8_t kWidths[] = {0, 11, 15, 255};
// These serve both integer formatters: as the number of digits kept by ZeroPadded and as the least
// width of PaddedInt.
constexpr std::uint8_t kDigitCounts[] = {0, 1, 3, 5, 7, 12, 255};

// The values the format tests name, the fields' usual shapes, and the edges of each path:
// zero, subnormals, powers of ten and their neighbours, exact ties at each decimal.
std::vector<double> ValueClasses() {
  // Many values come in pairs around an edge. At four decimals 9.99996 carries into 10.0000 while
  // 9.99994 does not, and 0.00005 rounds up while 0.00004999 gives zero. The powers 2^63 and 2^64
  // lie just past the largest signed and unsigned 64-bit integers, and 999999999999999999.0 is
  // already 1e18 as a double.
  std::vector<double> values = {94123.45678901,
                                0.5,
                                -0.00001,
                                -0.0000012,
                                123456.789,
                                101005.5,
                                0.0012345,
                                14.29876543,
                                0.0,
                                -0.0,
                                -1e-300,
                                1e-300,
                                0.125,
                                562949953421312.125,
                                2.675,
                                281474976710656.0625,
                                281474976710656.1875,
                                0.00005,
                                0.00004999,
                                9.99996,
                                9.99994,
                                -999.99999,
                                0.99999999999,
                                359.99999999,
                                1e36,
                                DBL_MAX,
                                -DBL_MAX,
                                DBL_MIN,
                                DBL_TRUE_MIN,
                                1.0,
                                98.7654,
                                210.1234,
                                5.5,
                                45.6789,
                                314.1593,
                                0.99999999,
                                1.0 / 120.0,
                                1234.5,
                                -1e-12,
                                3e9,
                                18020.90595486,
                                -0.00000036,
                                98.7126,
                                14.19549727,
                                kNaN,
                                -kNaN,
                                kInf,
                                -kInf,
                                999999999999999999.0,
                                1e18,
                                9.999999999999999e17,
                                1e-14,
                                1e-15,
                                9.99999999999999e-15,
                                5e-324,
                                std::ldexp(1.0, 63),
                                std::ldexp(1.0, 64),
                                std::ldexp(1.0, -60)};
  // From each power of ten this walks two doubles down toward zero and two up, where the number of
  // digits before the point or the first significant place changes. The first step adds the power
  // itself, as below and above are still equal then.
  for (int k = -25; k <= 25; ++k) {
    double power = std::pow(10.0, k);
    double below = power, above = power;
    for (int step = 0; step < 3; ++step) {
      values.insert(values.end(), {below, above, -below});
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, kInf);
    }
  }
  // For each number of decimals the remainder is about half a unit of the last place, just under
  // half, and almost a whole unit. With 4 decimals and 359 these are 359.00005, 359.000049999 and
  // 359.0000999999, so the last digit meets a near tie, a round down and a round up. Where the
  // unit is finer than the double can hold, the sum falls back to a neighbouring value or the
  // whole number, which does no harm to a comparison of two formatters.
  for (int decimals = 0; decimals <= 18; ++decimals) {
    double unit = std::pow(10.0, -decimals);
    for (double whole : {0.0, 1.0, 7.0, 359.0, 99999.0}) {
      values.push_back(whole + 0.5 * unit);
      values.push_back(whole + 0.49999 * unit);
      values.push_back(whole + 0.999999 * unit);
    }
  }
  return values;
}

// A failed ASSERT leaves only this function, so the caller's loop goes on to its next shape. The
// width and decimals are printed as int because a std::uint8_t would be written as a character.
// The value is shown in hex form, which gives its exact bits where a short decimal would not.
void ExpectSameFixed(double value, std::uint8_t width, std::uint8_t decimals) {
  ASSERT_EQ(common::FixedReal(value, width, decimals), reference::FixedReal(value, width, decimals))
      << std::hexfloat << value << " width " << int{width} << " decimals " << int{decimals};
}

// Each value is tried in 19 * 4 = 76 shapes. The decimals run closely around 18, where the
// significant digits of a value such as 0.5 run out and zeros must follow, and up to the largest a
// byte can hold.
TEST(NumberFormatEquivalence, EveryValueClassInEveryShape) {
  const std::uint8_t decimalsTried[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                        10, 12, 15, 17, 18, 19, 20, 30, 255};
  for (double value : ValueClasses()) {
    for (std::uint8_t decimals : decimalsTried) {
      for (std::uint8_t width : kWidths) ExpectSameFixed(value, width, decimals);
    }
    // DegMinSec takes no width or decimals, so once for each value is enough.
    ASSERT_EQ(common::DegMinSec(value), reference::DegMinSec(value)) << std::hexfloat << value;
  }
}

TEST(NumberFormatEquivalence, IntegersAsBefore) {
  // INT32_MIN is here because its magnitude does not fit in an std::int32_t, so a formatter cannot
  // simply negate it.
  const std::int32_t values[] = {0, 1, -1, 9, 10, 99999, 100000, 14129, INT32_MIN, INT32_MAX};
  for (std::int32_t value : values) {
    for (std::uint8_t width : kDigitCounts) {
      ASSERT_EQ(common::ZeroPadded(value, width), reference::ZeroPadded(value, width)) << value;
      ASSERT_EQ(common::PaddedInt(value, width), reference::PaddedInt(value, width)) << value;
    }
  }
}

double FromBits(std::uint64_t bits) {
  double value;
  // Copying the bytes is the defined way to read an integer's bits as a double; a pointer cast
  // would break the aliasing rules.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Any bit pattern: every exponent, both signs, NaNs and subnormals included.
TEST(NumberFormatEquivalence, RandomBitPatterns) {
  // The seed is fixed and the standard defines the output of this engine, so a failing value comes
  // up again in the next run.
  std::mt19937_64 random(20180120);
  for (int i = 0; i < 100000; ++i) {
    double value = FromBits(random());
    // 0 to 20 decimals, so that some shapes ask for more than 18. The draws stand in separate
    // statements, which fixes their order; as arguments of one call they could be made in either
    // order.
    auto decimals = static_cast<std::uint8_t>(random() % 21);
    ExpectSameFixed(value, static_cast<std::uint8_t>(random() % 16), decimals);
    ASSERT_EQ(common::DegMinSec(value), reference::DegMinSec(value)) << std::hexfloat << value;
  }
}

// Values of the size that element sets hold, in the shapes the formats write them.
TEST(NumberFormatEquivalence, RandomFieldValues) {
  struct Field {
    double low, high;
    std::uint8_t width, decimals;
  } fields[] = {
      {0, 360, 10, 4},        {0, 360, 9, 4},       {0, 1, 14, 8},        {0, 1, 10, 7},
      {0, 20, 12, 8},         {-1e-3, 1e-3, 11, 8}, {-1e-7, 1e-7, 14, 8}, {0, 100000, 15, 8},
      {57000, 100366, 16, 8}, {-1e6, 1e6, 0, 3},    {0, 1e-5, 0, 12},     {1e15, 1e18, 0, 2},
  };
  std::mt19937_64 random(1957);
  for (const Field& field : fields) {
    // Unlike the engine, the distribution is left to the library, so another standard library may
    // try other values from the same seed.
    std::uniform_real_distribution<double> between(field.low, field.high);
    for (int i = 0; i < 100000; ++i) {
      double value = between(random);
      ExpectSameFixed(value, field.width, field.decimals);
      // Only the two rows for 0 to 360 have four decimals, so this picks out the angles, which are
      // also written as degrees, minutes and seconds.
      if (field.decimals == 4) {
        ASSERT_EQ(common::DegMinSec(value), reference::DegMinSec(value)) << std::hexfloat << value;
      }
    }
  }
}

// Decimal fractions written with few digits, the values whose ties and carries matter.
TEST(NumberFormatEquivalence, RandomShortDecimals) {
  std::mt19937_64 random(2);
  for (int i = 0; i < 300000; ++i) {
    int digits = static_cast<int>(random() % 12);
    // A whole number below 10^11 is moved right by 0 to 11 places: 12345 with 3 digits gives about
    // 12.345, whose last digit is the one dropped at 2 decimals. The product is rounded to a
    // double, so it may lie just above or below the decimal it stands for.
    double value = static_cast<double>(random() % 100000000000ull) * std::pow(10.0, -digits);
    auto decimals = static_cast<std::uint8_t>(random() % 12);
    ExpectSameFixed(value, 0, decimals);
    // The negative value must round by its magnitude, as the positive one does, and keep its sign
    // even when it shows as zero.
    ExpectSameFixed(-value, 0, decimals);
  }
}

}  // namespace
