// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of a pass prediction, whole, with their rounding.
#include "formats/pass_table.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

constexpr double kStart = 2458139.5;  // 2018-01-21 00:00 UTC
constexpr double kSecond = 1.0 / 86400.0;

const PassCaption kCaption = {"ISS (ZARYA)", "JO62QM", kStart, 2, 0};

orbit::PassPoint At(double seconds, double azimuth, double elevation) {
  return {kStart + seconds * kSecond, azimuth, elevation};
}

TEST(PassTableLines, OneRowPerPass) {
  orbit::PassReport report;
  report.passes.push_back(
      {At(2598.4, 277.4, 0), At(2856.5, 198.85, 48.75), At(3101.0, 120.5, 0), true});
  // Rounded to the second, the AOS carries into the next day; 359.6 degrees is 0.
  report.passes.push_back({At(86399.6, 359.6, 0), At(86700, 0.4, 5.04), At(87000, 90, 0), true});
  report.passes.push_back({At(90000, 10, 0), At(91000, 11, 89.96), At(92000, 12, 0), false});
  std::vector<std::string> want = {
      "Passes of ISS (ZARYA) over JO62QM from 2018-01-21 00:00 UTC:",
      "Date        AOS       Az  LOS       Az  Highest   Az    El",
      "2018-01-21  00:43:18 277  00:51:41 120  00:47:37 199  48.8",
      "2018-01-22  00:00:00   0  00:10:00  90  00:05:00   0   5.0",
      "2018-01-22  01:00:00  10  --:--:-- ---  01:16:40  11  90.0",
  };
  EXPECT_EQ(PassTableLines(kCaption, report), want);
}

TEST(PassTableLines, NoPassesOrAlwaysInView) {
  orbit::PassReport none;
  PassCaption caption = {"AO-7", "FN31", kStart + 59.6 * kSecond, 7, 10};
  EXPECT_EQ(PassTableLines(caption, none),
            (std::vector<std::string>{"Passes of AO-7 over FN31 from 2018-01-21 00:01 UTC:",
                                      "No passes above 10 degrees in the next 7 days."}));
  orbit::PassReport always;
  always.alwaysAbove = true;
  always.atStart = At(0, 195.92, 29.76);
  EXPECT_EQ(
      PassTableLines(kCaption, always),
      (std::vector<std::string>{"Passes of ISS (ZARYA) over JO62QM from 2018-01-21 00:00 UTC:",
                                "Always in view above 0 degrees: azimuth 196, elevation 29.8."}));
}

}  // namespace
}  // namespace formats
