// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of a pass prediction and of the timetable, whole, with their rounding.
#include "formats/pass_table.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

// Builds pass reports and timetables by hand, without the pass finder or a satellite database, and
// compares the text made from them with the expected lines. The helpers place each point of a pass
// by its seconds after one fixed midnight, so an expected clock time can be worked out from the
// number in the test. The pass table is tested first, then the timetable over several satellites
// with the notes below it. The tests share constants only and can run in any order. Moving the
// common start or changing a column means changing the expected text with it.
constexpr double kStart = 2458139.5;  // 2018-01-21 00:00 UTC
// Julian dates count days, so a second is this fraction of one; they turn at noon, which is why
// the midnight above ends in .5.
constexpr double kSecond = 1.0 / 86400.0;

const PassCaption kCaption = {"ISS (ZARYA)", "JO62QM", kStart, 2, 0};

// The range may be left out for AOS and LOS, as the rows print it for the highest point only.
orbit::PassPoint At(double seconds, double azimuth, double elevation, double rangeKm = 0) {
  return {kStart + seconds * kSecond, azimuth, elevation, rangeKm};
}

// The order is AOS, highest point, LOS, though a row prints LOS before the highest point. The
// defaults give a whole pass that begins after the start and is not visible.
orbit::Pass Pass(orbit::PassPoint aos, orbit::PassPoint top, orbit::PassPoint los,
                 bool losFound = true, bool inProgress = false, bool visible = false) {
  return {aos, top, los, losFound, inProgress, visible};
}

TEST(PassTableLines, OneRowPerPass) {
  orbit::PassReport report;
  // In view at the start, visible, setting the next day: LOS and the highest point dated.
  report.passes.push_back(
      Pass(At(0, 10, 30), At(87000, 20, 86.34, 142667.5), At(200000, 30, 0), true, true, true));
  // The highest point, 2856.5 s or 00:47:36.5, is printed as 00:47:37. The LOS azimuth of 120.5
  // becomes 120, while the elevation of 31.25 in the next test becomes 31.3: the two round a half
  // differently.
  report.passes.push_back(
      Pass(At(2598.4, 277.4, 0), At(2856.5, 198.85, 48.75, 531.5), At(3101.0, 120.5, 0)));
  // Rounded to the second, the AOS carries into the next day; 359.6 degrees is 0; the
  // highest point comes before midnight, so it carries the date though the AOS does not.
  report.passes.push_back(Pass(At(86399.6, 359.6, 0), At(86390, 0.4, 5.04, 2000.4),
                               At(87000, 90, 0), true, false, true));
  // Without a found LOS, its time, its azimuth and the duration are dashes, whatever the LOS point
  // holds. The pass still counts for the best: 89.96 beats the 86.34 of the first.
  report.passes.push_back(
      Pass(At(90000, 10, 0), At(91000, 11, 89.96, 400), At(92000, 12, 0), false));
  std::vector<std::string> want = {
      "ISS (ZARYA) over JO62QM above 0 degrees, from 2018-01-21 00:00 UTC:",
      "Date   AOS        Az          LOS  Az      Highest  Az   El  Range     Dur Vis",
      "01-21  00:00:00*  10  01-23 07:33  30  01-22 00:10  20 86.3 142668 2+07:33 yes",
      "01-21  00:43:18  277     00:51:41 120     00:47:37 199 48.8    532    0:08",
      "01-22  00:00:00    0     00:10:00  90  01-21 23:59   0  5.0   2000    0:10 yes",
      "01-22  01:00:00   10     --:--:-- ---     01:16:40  11 90.0    400    -:--",
      "* in view at the start: its AOS is the start time.",
      "Next: 01-21 00:43, 48.8 degrees. Best: 01-22 01:00, 90.0 degrees, azimuth 11.",
  };
  EXPECT_EQ(PassTableLines(kCaption, report), want);
  for (const std::string& line : PassTableLines(kCaption, report)) EXPECT_LE(line.size(), 79u);
}

// The last line names the next pass to rise and the highest: one pass may be both, and the
// pass in progress is never the next.
TEST(PassTableLines, NextAndBest) {
  // At 31.25 degrees this pass lies between the other two, so it is the best beside the low one
  // but not beside the high one.
  const orbit::Pass inProgress = Pass(At(0, 10, 30), At(60, 20, 31.25), At(600, 30, 0), true, true);
  // AOS is at 01:00:59 and the line says 01:00: the minutes are cut, not rounded.
  const orbit::Pass low = Pass(At(3659, 184, 0), At(3900, 135.4, 8.04), At(4000, 87, 0));
  // The line gives a pass by its AOS, here 02:33:38, and not by the time of its highest point,
  // 02:38:20.
  const orbit::Pass high = Pass(At(9218, 259, 0), At(9500, 172.6, 73.46), At(9900, 87, 0));
  struct Case {
    std::vector<orbit::Pass> passes;
    const char* line;
  } cases[] = {
      {{low, high},
       "Next: 01-21 01:00, 8.0 degrees. Best: 01-21 02:33, 73.5 degrees, azimuth 173."},
      {{inProgress, low},
       "Next: 01-21 01:00, 8.0 degrees. Best: 01-21 00:00, 31.3 degrees, "
       "azimuth 20."},
      {{inProgress, high}, "Next and best: 01-21 02:33, 73.5 degrees, azimuth 173."},
      {{high}, "Next and best: 01-21 02:33, 73.5 degrees, azimuth 173."},
      {{inProgress}, "Best: 01-21 00:00, 31.3 degrees, azimuth 20."},
  };
  for (const Case& c : cases) {
    orbit::PassReport report;
    report.passes = c.passes;
    // Only the last line is compared, since the rows above it differ from case to case.
    EXPECT_EQ(PassTableLines(kCaption, report).back(), c.line);
  }
}

TEST(PassTableLines, NoPassesOrAlwaysInView) {
  orbit::PassReport none;
  // The start is rounded to the second before the seconds are dropped: 59.6 s becomes 00:01:00, so
  // the caption says 00:01 and not 00:00.
  PassCaption caption = {"AO-7", "FN31", kStart + 59.6 * kSecond, 7, 10};
  EXPECT_EQ(PassTableLines(caption, none),
            (std::vector<std::string>{"AO-7 over FN31 above 10 degrees, from 2018-01-21 00:01 UTC:",
                                      "No passes above 10 degrees in the next 7 days."}));
  caption.days = 1;
  EXPECT_EQ(PassTableLines(caption, none)[1], "No passes above 10 degrees in the next 1 day.");
  orbit::PassReport always;
  always.alwaysAbove = true;
  // With no passes to list, the line takes its azimuth and elevation from this point.
  always.atStart = At(0, 195.92, 29.76);
  EXPECT_EQ(PassTableLines(kCaption, always),
            (std::vector<std::string>{
                "ISS (ZARYA) over JO62QM above 0 degrees, from 2018-01-21 00:00 UTC:",
                "Always in view above 0 degrees: azimuth 196, elevation 29.8."}));
  // The longest caption: a name of 17 characters, a locator of 8, 45 degrees.
  const PassCaption longest = {"CUTE-1.7+APD II (", "JO62QM27", kStart, 7, 45};
  // This caption comes to 76 characters, three below the limit.
  EXPECT_LE(PassTableLines(longest, none)[0].size(), 79u);
}

TEST(TimetableLines, NamesFirstAndNotesAfter) {
  // Three quarters of a day after midnight is 18:00; then come the window in hours, not days as in
  // the pass table, and the least elevation.
  const TimetableCaption caption = {"JO62QM", kStart + 0.75, 12, 5};
  const std::vector<std::string> names = {"ISS (ZARYA)", "CUTE-1.7+APD II (", "AO-85"};
  // The first member of a row is an index into the names, so 1 is the CUTE satellite. Rows stand
  // in order of AOS, not of names, and AO-85, with no pass, gets no row. The second pass lasts 473
  // s, or 7:53, and shows 0:08: durations round to the minute where clock times are cut.
  std::vector<orbit::TimetablePass> rows = {
      {1,
       Pass(At(64833, 292, 5), At(65000, 292, 24.2, 1296), At(65325, 296, 5), true, false, true)},
      {0, Pass(At(68586, 184, 5), At(68822, 135, 8.04, 1591), At(69059, 87, 5))},
  };
  TimetableNotes notes;
  // The limit is only quoted in the note on later passes; the two rows are already within it.
  notes.most = 2;
  notes.later = 1;
  notes.predicted = 148;
  notes.leftOut = 2;
  // Each of these lists holds the names to print and the number of further satellites, which
  // becomes "and 3 more" below, or nothing when it is 0.
  notes.inViewAtStart = {{"NOAA 15"}, 0};
  notes.highOrbits = {{"GPS BIIF-1  (PRN", "INTEGRAL"}, 3};
  // On one line the fourth name would end at character 85, so the list breaks after a comma and
  // goes on indented by two spaces.
  notes.alwaysInView = {
      {"ELEKTRO-L 2", "METEOSAT-10 (MSG-", "METEOSAT-11 (MSG-", "METEOSAT-8 (MSG-1", "FENGYUN 2D"},
      0};
  std::vector<std::string> want = {
      "Passes over JO62QM above 5 degrees in 12 hours from 2018-01-21 18:00 UTC:",
      "Satellite         Date  AOS        Az         LOS  Az   El  Range     Dur Vis",
      "CUTE-1.7+APD II ( 01-21 18:00:33  292    18:08:45 296 24.2   1296    0:08 yes",
      "ISS (ZARYA)       01-21 19:03:06  184    19:10:59  87  8.0   1591    0:08",
      "1 later pass is not listed: the table shows the first 2.",
      "Not listed, in view at the start: NOAA 15.",
      "Not listed, high orbits up for hours: GPS BIIF-1  (PRN, INTEGRAL and 3 more.",
      "Always in view: ELEKTRO-L 2, METEOSAT-10 (MSG-, METEOSAT-11 (MSG-,",
      "  METEOSAT-8 (MSG-1, FENGYUN 2D.",
      "2 satellites left out: elements over 30 days from the start, or unusable.",
  };
  EXPECT_EQ(TimetableLines(caption, names, rows, notes), want);
  // Without rows: "No other passes" when satellites are named; a line naming none of those it
  // counts.
  notes = {};
  notes.predicted = 3;
  notes.later = 0;
  notes.alwaysInView = {{}, 12};
  EXPECT_EQ(
      TimetableLines(caption, names, {}, notes),
      (std::vector<std::string>{want[0], "No other passes above 5 degrees in the next 12 hours.",
                                "Always in view: 12 more."}));
  // Notes left at their defaults give the plain sentence: with nothing counted as left out or not
  // predicted, there is no reason to report.
  EXPECT_EQ(TimetableLines(caption, names, {}, {}),
            (std::vector<std::string>{want[0], "No passes above 5 degrees in the next 12 hours."}));
}

// When no satellite could be predicted, the answer says why, not that there are no passes.
TEST(TimetableLines, NothingPredictedSaysWhy) {
  const TimetableCaption caption = {"JO62QM", kStart, 12, 10};
  const std::string head =
      "Passes over JO62QM above 10 degrees in 12 hours from 2018-01-21 00:00 UTC:";
  struct Case {
    // "All" appears only when more than one satellite is left out and no other count is set;
    // beside the other two reasons the same count reads "2 satellites".
    std::size_t leftOut, notPredicted, tooCostly;
    std::vector<std::string> lines;
  } cases[] = {
      {151,
       0,
       0,
       {"All 151 satellites left out: elements over 30 days from the start, or unusable."}},
      {1, 0, 0, {"1 satellite left out: elements over 30 days from the start, or unusable."}},
      {0, 3, 0, {"3 satellites not predicted: the message's work budget is spent."}},
      {2,
       1,
       1,
       {"2 satellites left out: elements over 30 days from the start, or unusable.",
        "1 satellite not predicted: the message's work budget is spent.",
        "1 satellite not predicted: more work than one satellite may take."}},
  };
  for (const Case& c : cases) {
    // The number predicted stays at its default, which is what makes the reasons replace the "No
    // passes" line.
    TimetableNotes notes;
    notes.leftOut = c.leftOut;
    notes.notPredicted = c.notPredicted;
    notes.tooCostly = c.tooCostly;
    std::vector<std::string> want = {head};
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    const std::vector<std::string> lines = TimetableLines(caption, {}, {}, notes);
    EXPECT_EQ(lines, want) << c.leftOut;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  }
}

}  // namespace
}  // namespace formats
