// SPDX-License-Identifier: GPL-2.0-or-later
// The extended settings after the five values of KEPSRV.CFG.
#include "bbs/extended_settings.h"

#include <gtest/gtest.h>

namespace {

// Checks how one line of KEPSRV.CFG becomes a setting, in two stages: a line is classified as
// known, unknown or other, and then applied to a settings object. Applying returns an empty string
// when the line was taken or ignored and a complaint when its value was refused. The table tests
// start each line from a fresh object and compare all eight settings, so a line that changes a
// neighbouring setting fails too. Expected values are filled in by position, and the last three
// may be left out where they keep their defaults.
struct Settings {
  bool passes, hints;
  const char* locator;
  int days, minElevation;
  int hours = 12, maxPasses = 40, tableMinElevation = 10;
};

// The line under test is added to each check, since a failure inside this helper would otherwise
// not tell which table row caused it.
void ExpectSettings(const bbs::ExtendedSettings& s, const Settings& want, const char* line) {
  EXPECT_EQ(s.passes, want.passes) << line;
  EXPECT_EQ(s.hints, want.hints) << line;
  EXPECT_EQ(s.locator, want.locator) << line;
  EXPECT_EQ(s.days, want.days) << line;
  EXPECT_EQ(s.minElevation, want.minElevation) << line;
  EXPECT_EQ(s.hours, want.hours) << line;
  EXPECT_EQ(s.maxPasses, want.maxPasses) << line;
  EXPECT_EQ(s.tableMinElevation, want.tableMinElevation) << line;
}

// The defaults are spelt out here instead of being read from a fresh ExtendedSettings, so a
// default changed in the program makes these tests fail.
constexpr Settings kDefaults = {false, false, "", 2, 0};

// Runs both stages as one. The classification is not seen by the caller, so an unknown name and a
// comment both come back as an empty string.
std::string ApplySettingLine(std::string_view line, bbs::ExtendedSettings& s) {
  return bbs::ApplySetting(bbs::ClassifySettingLine(line), s);
}

TEST(ApplySettingLine, TakesKnownNamesAndIgnoresEveryOtherLine) {
  // The accepted rows include both ends of the number ranges: days up to 7, minelevation 0 to 45,
  // hours 1 to 48, maxpasses 1 to 200 and tableminelevation 0 to 89. A row that sets a later field
  // must spell out those before it, as maxpasses=1 repeats the 12 hours.
  struct Case {
    const char* line;
    Settings settings;
  } cases[] = {
      {"passes=on", {true, false, "", 2, 0}},
      {"  PASSES  =  ON  ", {true, false, "", 2, 0}},
      {"Hints=On", {false, true, "", 2, 0}},
      {"passes=off", kDefaults},
      {"locator=jo62qm", {false, false, "JO62QM", 2, 0}},
      {"LOCATOR = JO62", {false, false, "JO62", 2, 0}},
      {"days=7", {false, false, "", 7, 0}},
      {"days=01", {false, false, "", 1, 0}},
      {"minelevation=45", {false, false, "", 2, 45}},
      {"minelevation=0", kDefaults},
      {"hours=1", {false, false, "", 2, 0, 1, 40}},
      {"Hours = 48", {false, false, "", 2, 0, 48, 40}},
      {"maxpasses=1", {false, false, "", 2, 0, 12, 1}},
      {"MAXPASSES=200", {false, false, "", 2, 0, 12, 200}},
      {"tableminelevation=0", {false, false, "", 2, 0, 12, 40, 0}},
      {"TableMinElevation=89", {false, false, "", 2, 0, 12, 40, 89}},
      // Not NAME=VALUE with a known name: ignored without a word.
      {"; passes=on", kDefaults},
      {"  # passes=on", kDefaults},
      {"\x9C passes=on", kDefaults},
      {"passes on", kDefaults},
      {"my notes: passes=on is the way", kDefaults},
      {"pass=on", kDefaults},
      {"\tpasses=on", kDefaults},  // a tab is not a blank
      {"", kDefaults},
      {"=on", kDefaults},
  };
  for (const Case& c : cases) {
    bbs::ExtendedSettings s;
    // An empty answer alone does not tell a taken line from an ignored one; the comparison of the
    // settings after it does.
    EXPECT_EQ(ApplySettingLine(c.line, s), "") << c.line;
    ExpectSettings(s, c.settings, c.line);
  }
}

TEST(ApplySettingLine, RefusesBadValuesAndKeepsTheDefault) {
  // Numbers just outside each range stand beside malformed ones: signs, fractions and trailing
  // words are refused, not cut down to their leading digits.
  for (const char* line : {"passes=yes",
                           "passes=",
                           "hints=1",
                           "days=0",
                           "days=8",
                           "days=2.5",
                           "days=-1",
                           "days=+2",
                           "days= 2 days",
                           "minelevation=46",
                           "minelevation=-5",
                           "minelevation=1000",
                           "locator=JO6",
                           "locator=ZZ99",
                           "locator=JO62QM2",
                           "locator=JO 62",
                           "hours=0",
                           "hours=49",
                           "hours=12h",
                           "maxpasses=0",
                           "maxpasses=201",
                           "maxpasses=1000",
                           "tableminelevation=90",
                           "tableminelevation=-1",
                           "tableminelevation=10.5"}) {
    bbs::ExtendedSettings s;
    EXPECT_NE(ApplySettingLine(line, s), "") << line;
    // A refused number is not pulled to the nearest limit: days=8 leaves 2, not 7.
    ExpectSettings(s, kDefaults, line);
  }
  // Starts from 5, which is not the default, so that keeping the earlier value can be told from
  // falling back to 2.
  bbs::ExtendedSettings s;
  ASSERT_EQ(ApplySettingLine("days=5", s), "");
  EXPECT_NE(ApplySettingLine("days=9", s), "");
  EXPECT_EQ(s.days, 5);  // a refused line leaves what an earlier one set
}

TEST(ClassifySettingLine, NamesOnlyWhatLooksLikeAMisspeltSetting) {
  using Kind = bbs::SettingLineKind;
  // A known name comes back in lower case (" Days = 3" gives days), an unknown one as it was typed
  // (Passe), and a line of the kind other has no name.
  struct Case {
    const char* line;
    Kind kind;
    const char* name;
  } cases[] = {
      {"pases=on", Kind::unknown, "pases"},
      {"  Passe = on ", Kind::unknown, "Passe"},
      {"min_elevation=10", Kind::unknown, "min_elevation"},
      {"max-passes=3", Kind::unknown, "max-passes"},
      {"hints2=on", Kind::unknown, "hints2"},
      {" Days = 3", Kind::known, "days"},
      {"PASSES=maybe", Kind::known, "passes"},  // its value refused when applied
      {"; pases=on", Kind::other, ""},          // a comment
      {"my notes: pases=on", Kind::other, ""},  // a note: not one word before the "="
      {"pases on", Kind::other, ""},            // no "="
      {"=on", Kind::other, ""},                 // no name
      {"\tpases=on", Kind::other, ""},          // a tab belongs to the name
  };
  for (const Case& c : cases) {
    const bbs::SettingLine line = bbs::ClassifySettingLine(c.line);
    EXPECT_EQ(line.kind, c.kind) << c.line;
    EXPECT_EQ(line.name, c.name) << c.line;
  }
  // The value loses the blanks around it, while the text loses only the line's outer blanks and
  // keeps its capitals and the two blanks after the equals sign.
  const bbs::SettingLine line = bbs::ClassifySettingLine("  Days =  3 ");
  EXPECT_EQ(line.value, "3");
  EXPECT_EQ(line.text, "Days =  3");
  // The list follows the table: every known name is in it, in lower case.
  const std::string known = bbs::KnownSettingNames();
  // rfind from position 0 matches only at the start, so this checks a prefix and names added after
  // these five do not break it.
  EXPECT_EQ(known.rfind("passes, hints, locator, days, minelevation", 0), 0u) << known;
}

}  // namespace
