// SPDX-License-Identifier: GPL-2.0-or-later
// Fixed-width texts of numbers: the padded integers, fixed-point reals, angles, conversions.
#include "common/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace common {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The value is taken as unsigned 32-bit, so -1 is 4294967295 and its last five digits are 67295.
// Higher digits are dropped without a sign of it, as 123456 in 5 shows, and a count of 0 still
// gives one digit.
TEST(ZeroPadded, KeepsExactlyTheLastDigitsOfTheUnsignedValue) {
  struct Case {
    std::int32_t value;
    std::uint8_t digits;
    const char* text;
  } cases[] = {
      {14129, 5, "14129"},
      {123456, 5, "23456"},
      {7, 3, "007"},
      {-1, 5, "67295"},
      {42, 0, "2"},
      {42, 1, "2"},
      {0, 0, "0"},
      {0, 7, "0000000"},
      {INT32_MIN, 10, "2147483648"},
      {-1, 12, "004294967295"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZeroPadded(c.value, c.digits), c.text) << c.value << " in " << int{c.digits};
  }
  EXPECT_EQ(ZeroPadded(5, 255), std::string(254, '0') + "5");
}

// The width is a minimum and the sign counts in it: -42 in 5 columns gets two blanks, and 123456
// in 4 is written whole.
TEST(PaddedInt, RightAlignsAndNeverCuts) {
  struct Case {
    std::int32_t value;
    std::uint8_t width;
    const char* text;
  } cases[] = {
      {-42, 5, "  -42"},
      {123456, 4, "123456"},
      {0, 8, "       0"},
      {512, 8, "     512"},
      {7, 0, "7"},
      {INT32_MIN, 3, "-2147483648"},
      {INT32_MAX, 11, " 2147483647"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaddedInt(c.value, c.width), c.text) << c.value << " in " << int{c.width};
  }
}

// One call of FixedReal and its text, shared by the two tables below.
struct RealCase {
  double value;
  std::uint8_t width;
  std::uint8_t decimals;
  const char* text;
};

// The sign comes from the value and not from the digits shown, so -0.00001 and even -0.0 keep
// their minus when all digits are zero. A field that is too narrow grows: 123456.789 with 4
// decimals needs 11 columns and takes them although the width is 9.
TEST(FixedReal, WritesTheSystemsFieldsAsShown) {
  const RealCase cases[] = {
      {94123.45678901, 15, 8, " 94123.45678901"},
      {0.5, 10, 4, "    0.5000"},
      {-0.00001, 10, 4, "   -0.0000"},
      {-0.0000012, 11, 8, "-0.00000120"},
      {123456.789, 9, 4, "123456.7890"},
      {101005.5, 15, 8, "101005.50000000"},
      {0.0012345, 14, 8, "    0.00123450"},
      {14.29876543, 12, 8, " 14.29876543"},
      {0.0, 11, 8, " 0.00000000"},
      {-0.0, 11, 8, "-0.00000000"},
      {-1e-300, 10, 4, "   -0.0000"},
      {1e-300, 10, 4, "    0.0000"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(FixedReal(c.value, c.width, c.decimals), c.text) << c.value;
  }
}

// The value goes to 18 significant digits first (halves to even), and that digit string is
// then cut with a first dropped 5 rounding up; rounding the binary value straight to the
// decimals shown, or through fewer digits, gives other texts for these.
TEST(FixedReal, RoundsThroughEighteenDigits) {
  // With no decimals the point is still written, so 0.5 gives "1." and not "1". For 9.99994 the 18
  // digits are 9.99994000000000050; cutting at 15 decimals drops "50", and its 5 raises the last
  // digit to 1, although the exact value lies just below that half.
  const RealCase cases[] = {
      {0.125, 0, 2, "0.13"},  // exact tie at the cut goes up, not to even
      {0.5, 0, 0, "1."},
      {1234.5, 0, 0, "1235."},
      {9.99994, 0, 15, "9.999940000000001"},  // 9.999940000000000495...: 18 digits end in 50
      {562949953421312.125, 0, 2, "562949953421312.13"},
      {2.675, 0, 2, "2.67"},  // 2.67499999999999982..., the 18 digits keep the 4
      {281474976710656.0625, 0, 3, "281474976710656.062"},  // 19th digit 5: to even at 18
      {281474976710656.1875, 0, 3, "281474976710656.188"},
      {0.00005, 0, 4, "0.0001"},  // the first dropped digit is the first digit
      {0.00004999, 0, 4, "0.0000"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(FixedReal(c.value, c.width, c.decimals), c.text) << c.value;
  }
}

// In 9.99996 the dropped 6 raises a row of nines, so the carry runs through the point and adds a
// digit in front. The padding is worked out on the rounded text: 359.99999999 gets two blanks in
// 10 columns, and -1000.0000 takes 10 columns where 9 were asked for.
TEST(FixedReal, CarryAcrossAPowerOfTenAddsADigit) {
  EXPECT_EQ(FixedReal(9.99996, 0, 4), "10.0000");
  EXPECT_EQ(FixedReal(9.99994, 0, 4), "9.9999");
  EXPECT_EQ(FixedReal(-999.99999, 9, 4), "-1000.0000");
  EXPECT_EQ(FixedReal(0.99999999999, 14, 8), "    1.00000000");
  EXPECT_EQ(FixedReal(359.99999999, 10, 4), "  360.0000");
}

// A NaN loses its sign while an infinity keeps it, and both are padded to the width like numbers.
// No text is longer than 255 characters: -DBL_MAX alone would need a sign, 309 digits and the
// point, and 1.0 with 255 decimals is cut after 253 zeros.
TEST(FixedReal, GivesBoundedTextForValuesNoRecordHolds) {
  EXPECT_EQ(FixedReal(kNaN, 10, 4), "       NaN");
  EXPECT_EQ(FixedReal(-kNaN, 2, 4), "NaN");
  EXPECT_EQ(FixedReal(kInf, 10, 4), "       Inf");
  EXPECT_EQ(FixedReal(-kInf, 0, 8), "-Inf");
  // 1e36 is 1000000000000000042420637374017961984; 18 digits, then zeros.
  EXPECT_EQ(FixedReal(1e36, 0, 2), "100000000000000004" + std::string(19, '0') + ".00");
  EXPECT_EQ(FixedReal(-DBL_MAX, 0, 0).size(), 255u);
  EXPECT_EQ(FixedReal(DBL_MAX, 255, 255).size(), 255u);
  EXPECT_EQ(FixedReal(1.0, 0, 255), "1." + std::string(253, '0'));
  EXPECT_EQ(FixedReal(DBL_TRUE_MIN, 0, 8), "0.00000000");
}

TEST(DegMinSec, WritesDegreesMinutesSecondsAndThousandths) {
  struct Case {
    double degrees;
    const char* text;
  } cases[] = {
      {98.7654,
       " 98\xF8"
       "45'55.440\""},
      {210.1234, "210\xF8 7'24.240\""},
      {0, "  0\xF8 0' 0.000\""},
      {5.5,
       "  5\xF8"
       "30' 0.000\""},
      {359.99999999, "360\xF8 0' 0.000\""},
      {45.6789,
       " 45\xF8"
       "40'44.040\""},
      {314.1593, "314\xF8 9'33.480\""},
      {0.99999999, "  1\xF8 0' 0.000\""},
      {1.0 / 120.0, "  0\xF8 0'30.000\""},  // half a minute
      {1234.5,
       "1234\xF8"
       "30' 0.000\""},
      {-5.5,
       " -5\xF8"
       "30' 0.000\""},
      {-0.0, "  0\xF8 0' 0.000\""},
      {-1e-12, " -0\xF8 0' 0.000\""},
      {-359.99999999, "-360\xF8 0' 0.000\""},
      {3e9, "3000000000\xF8 0' 0.000\""},
      {9007199254740991.0, "9007199254740991\xF8 0' 0.000\""},  // the last below 2^53
      {9007199254740992.0, "9007199254740992\xF8 0' 0.000\""},
      {1e20, "100000000000000000000\xF8 0' 0.000\""},
      {kNaN, "           NaN"},
      {-kInf, "          -Inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(DegMinSec(c.degrees), c.text) << c.degrees;
  EXPECT_LE(DegMinSec(DBL_MAX).size(), 255u);
}

// Thousandths just short of each whole minute and second round up into the next one.
TEST(DegMinSec, NeverShowsSixtyMinutesOrSeconds) {
  // The fraction 0.9996 rounds to 1.000, so each angle must show the next whole second. At 119 the
  // angle is 119.9996 seconds, which has to come out as 2 minutes and 0.000 seconds, not as 1
  // minute and 60.000.
  for (int second = 0; second < 2 * 3600; second += 7) {
    double degrees = (second + 0.9996) / 3600.0;
    std::string text = DegMinSec(degrees);
    // The fixed length is what makes the positions below valid: degrees at 0, the degree sign at
    // 3, minutes at 4, seconds at 7 and thousandths at 10. The blank that pads a one-digit minute
    // or second is skipped by atoi.
    ASSERT_EQ(text.size(), 14u) << degrees;
    int minutes = std::atoi(text.substr(4, 2).c_str());
    int seconds = std::atoi(text.substr(7, 2).c_str());
    EXPECT_LT(minutes, 60) << text;
    EXPECT_LT(seconds, 60) << text;
    EXPECT_EQ(text.substr(10, 3), "000") << text;
  }
}

// Results outside the 32-bit range stop at its ends and a NaN gives 0. The tie -2147483648.5 goes
// to the even -2147483648, which is still in range, while 2147483647.5 goes to 2147483648 and is
// held at INT32_MAX.
TEST(RoundHalfEven, GoesToTheNearestAndTiesToEven) {
  struct Case {
    double value;
    std::int32_t result;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {0.49999999999999994, 0},  // adding 0.5 first would round this up
      {12345.000000000002, 12345},
      {2.5000000000000004, 3},
      {-2147483648.5, INT32_MIN},
      {2147483647.4, INT32_MAX},
      {2147483647.5, INT32_MAX},  // 2147483648, beyond the range
      {-2147483649.0, INT32_MIN},
      {1e300, INT32_MAX},
      {-1e300, INT32_MIN},
      {kInf, INT32_MAX},
      {-kInf, INT32_MIN},
      {kNaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.result) << c.value;
}

// A plain C++ cast is undefined when the truncated value does not fit, so the large values, the
// infinities and the NaN need an answer of their own. -2147483648.9 does fit once its fraction is
// dropped.
TEST(TruncateToInt, GoesTowardZeroAndClampsToThe32BitRange) {
  struct Case {
    double value;
    std::int32_t result;
  } cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {123.99999, 123},
      {-0.9, 0},
      {-2147483648.9, INT32_MIN},
      {2147483647.9, INT32_MAX},
      {3e9, INT32_MAX},
      {-3e9, INT32_MIN},
      {kInf, INT32_MAX},
      {-kInf, INT32_MIN},
      {kNaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateToInt(c.value), c.result) << c.value;
}

}  // namespace
}  // namespace common
