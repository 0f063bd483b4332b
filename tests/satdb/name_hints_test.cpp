// SPDX-License-Identifier: GPL-2.0-or-later
// The close names offered after "Satellite not found.", over the real 2018 database.
#include "satdb/name_hints.h"

#include <gtest/gtest.h>

namespace satdb {
namespace {

TEST(NormaliseName, DropsMarksBlanksAndLeadingZeros) {
  struct Case {
    const char* text;
    const char* normalised;
  } cases[] = {
      {"OSCAR 7 (AO-7)", "OSCAR7AO7"},
      {"ao 07", "AO7"},
      {"AO-7 ", "AO7"},
      {"ISS (ZARYA)", "ISSZARYA"},
      {"AO-10", "AO10"},
      {"NOAA 100", "NOAA100"},
      {"SAT 00", "SAT0"},
      {"007", "7"},
      {"0", "0"},
      {" - ( ) ", ""},
      {"x1.05", "X1.5"},
      {"\tAO", "\tAO"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseName(c.text), c.normalised) << c.text;
}

class CloseNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadDatabase(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT", db));
  }
  Database db;
};

TEST_F(CloseNamesTest, EqualOrBracketPartFirstThenByEdits) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* text;
    Names names;
  } cases[] = {
      {"ISS ZARYA", {"ISS (ZARYA)"}},
      {"iss-zarya", {"ISS (ZARYA)"}},
      {"zarya", {"ISS (ZARYA)"}},                      // the part in brackets
      {"ao 7", {"OSCAR 7 (AO-7)", "AO-71", "AO-85"}},  // bracket part, then 1 and 2 edits
      {"AO-7 ", {"OSCAR 7 (AO-7)", "AO-71", "AO-85"}},
      {"AO-92", {"FOX-1D (AO-92)", "AO-71", "AO-85"}},
      {"NOAA 019", {"NOAA 19", "NOAA 15", "NOAA 18"}},  // at most three, in database order
      {"XYZZY 1234", {}},
      {" - ", {}},  // nothing left to compare
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CloseNames(db, c.text), c.names) << c.text;
}

TEST_F(CloseNamesTest, NamesAreDistinct) {
  std::vector<std::string> names = CloseNames(db, "NOAA 1");
  ASSERT_FALSE(names.empty());
  for (std::size_t k = 1; k < names.size(); ++k) EXPECT_NE(names[k], names[k - 1]);
}

}  // namespace
}  // namespace satdb
