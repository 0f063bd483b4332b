// SPDX-License-Identifier: GPL-2.0-or-later
// Sets found in a mail of keps: names, unnamed sets, AMSAT blocks, and the broken sets reported.
#include "formats/keps_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/amsat_report.h"
#include "support/sat7_record.h"

namespace formats {
namespace {

using Lines = std::vector<std::string>;

// Feeds ScanKeps lists of text lines and compares what comes back: the sets found, each with a
// record and a line counted from 1, and the problems, each with a line, a satellite and a text.
// The element lines here are shared by the tests; Mail() arranges them into one message that two
// tests scan, one checking its sets and the other its problems. The remaining tests build smaller
// inputs for a block that breaks off, for lookalike text and for long input.
const char kJpss1[] = "1 43013U 17073A   18020.90595486 -.00000036  00000-0  37063-5 0  9990";
const char kJpss2[] = "2 43013  98.7126 321.4710 0000893  65.9680 294.1589 14.19549727  9015";
const char kFlock1[] = "1 41568U 98067JS  18020.44277298  .00034283  00000-0  18740-3 0  9991";
const char kFlock2[] = "2 41568  51.6293 344.6959 0000617 270.9238  89.1693 15.79522238 93852";
const char kNoaa1[] = "1 26536U 00055A   18020.92784558 -.00000002  00000-0  22358-4 0  9998";
const char kNoaa2[] = "2 26536  98.8333  96.1673 0011448  66.9286 293.3092 14.13196332190152";
// Differs from kNoaa2 in the last digit alone, 3 for 2, so the elements stay readable and the
// checksum is the one fault.
const char kNoaa2Bad[] = "2 26536  98.8333  96.1673 0011448  66.9286 293.3092 14.13196332190153";

// The expected tables name lines by their position here, counted from 1. Inserting or removing a
// line shifts the numbers of the lines after it, in the trailing comments as well as in both tests
// that scan this mail.
Lines Mail() {
  Lines lines = {
      "From: W1AW",                                     // 1
      "Subject: Keps",                                  // 2
      "R:180121/0900Z @:F6FBB.FMLR.FRA.EU #:1234 Z:1",  // 3
      "",                                               // 4
      "Here are the sets of this week.",                // 5
      "JPSS-1",                                         // 6
      kJpss1,                                           // 7
      kJpss2,                                           // 8
      kFlock1,                                          // 9: right after a set, no name
      kFlock2,                                          // 10
      "",                                               // 11
      "0 NOAA 16 [-]",                                  // 12: the catalogue's 3LE form
      kNoaa1,                                           // 13
      kNoaa2,                                           // 14
      "Subject: again",                                 // 15: a header is no name
      kNoaa1,                                           // 16
      kNoaa2,                                           // 17
      "A line of text that is too long for a name",     // 18
      kJpss1,                                           // 19
      kJpss2,                                           // 20
      "Broken",                                         // 21
      kFlock1,                                          // 22: line 1 alone
      "",                                               // 23
      kNoaa2,                                           // 24: line 2 alone
      "NOAA 16 [-]",                                    // 25
      kNoaa1,                                           // 26
      kNoaa2Bad,                                        // 27: wrong checksum
      "",                                               // 28
  };
  satdb::SatRecord r = testing_support::Sat7Record();
  r.name = "AO-10";
  // The two-digit year 18 counted from 1900. The first test expects the scanned AMSAT block to
  // give 2018 instead.
  r.epochYear = 1918;
  Lines report = formats::AmsatReportLines(r, true);  // 29 to 41
  lines.insert(lines.end(), report.begin(), report.end());
  lines.push_back("/EX");
  return lines;
}

TEST(KepsScanner, FindsEverySetAmongMailText) {
  KepsScan scan = ScanKeps(Mail());
  const struct {
    const char* name;
    std::int32_t catalogNumber;
    std::size_t line;
  } expected[] = {
      {"JPSS-1", 43013, 6},  {"98067JS", 41568, 9}, {"NOAA 16 [-]", 26536, 12},
      {"00055A", 26536, 16}, {"17073A", 43013, 19}, {"AO-10", 14129, 29},
  };
  ASSERT_EQ(scan.sets.size(), std::size(expected));
  for (std::size_t i = 0; i < scan.sets.size(); ++i) {
    EXPECT_EQ(scan.sets[i].record.name, expected[i].name) << i;
    EXPECT_EQ(scan.sets[i].record.catalogNumber, expected[i].catalogNumber) << i;
    EXPECT_EQ(scan.sets[i].line, expected[i].line) << i;
  }
  EXPECT_EQ(scan.sets.back().record.epochYear, 2018);
}

TEST(KepsScanner, ReportsEachBrokenSetOnceWithLineAndSatellite) {
  KepsScan scan = ScanKeps(Mail());
  const struct {
    std::size_t line;
    const char* satellite;
    const char* text;
  } expected[] = {
      {22, "Broken", "incomplete set: line 1 without line 2"},
      {24, "26536", "incomplete set: line 2 without line 1"},
      {27, "NOAA 16 [-]", "line 2 fails its checksum (the digit is '3', the line sums to 2)"},
  };
  // The sizes must agree before the loop, which indexes both lists with one counter.
  ASSERT_EQ(scan.problems.size(), std::size(expected));
  for (std::size_t i = 0; i < scan.problems.size(); ++i) {
    EXPECT_EQ(scan.problems[i].line, expected[i].line) << i;
    EXPECT_EQ(scan.problems[i].satellite, expected[i].satellite) << i;
    EXPECT_EQ(scan.problems[i].text, expected[i].text) << i;
  }
}

TEST(KepsScanner, ResumesAfterABrokenAmsatBlock) {
  satdb::SatRecord r = testing_support::Sat7Record();
  r.name = "AO-10";
  Lines lines = formats::AmsatReportLines(r, false);
  // Five lines remain, so the sixth, "JPSS-1", stands where 'RA of node:' was due. That line is
  // reported for AO-10 and still has to serve as the name of the next set.
  lines.resize(5);  // breaks off after the inclination
  lines.push_back("JPSS-1");
  lines.push_back(kJpss1);
  lines.push_back(kJpss2);
  KepsScan scan = ScanKeps(lines);
  ASSERT_EQ(scan.problems.size(), 1u);
  EXPECT_EQ(scan.problems[0].line, 6u);
  EXPECT_EQ(scan.problems[0].satellite, "AO-10");
  EXPECT_EQ(scan.problems[0].text, "the block breaks off: 'RA of node:' expected");
  ASSERT_EQ(scan.sets.size(), 1u);
  EXPECT_EQ(scan.sets[0].record.name, "JPSS-1");
}

TEST(KepsScanner, FindsNothingInTextThatOnlyLooksLikeKeps) {
  // The key that AMSAT bulletins print before their two-line sets, and other text.
  KepsScan scan = ScanKeps({
      "DECODE 2-LINE ELSETS WITH THE FOLLOWING KEY:",
      "1 AAAAAU 00  0  0 BBBBB.BBBBBBBB  .CCCCCCCC  00000-0  00000-0 0  DDDZ",
      "2 AAAAA EEE.EEEE FFF.FFFF GGGGGGG HHH.HHHH III.IIII JJ.JJJJJJJJKKKKKZ",
      "KEY: A-CATALOGNUM B-EPOCHTIME C-DECAY D-ELSETNUM E-INCLINATION F-RAAN",
      "1 of 3",
      "",
      "2 apples",
      "Satellites: 150",
  });
  // Both lists must be empty: text that merely starts with "1 " or "2 " may not be reported as a
  // broken set either.
  EXPECT_TRUE(scan.sets.empty());
  EXPECT_TRUE(scan.problems.empty());
}

// Only a window of lines is held; a set, its name and a fault keep their lines wherever the
// window was cut, however many lines came before.
TEST(KepsScanner, KeepsNamesAndLinesAcrossTheWindowOfLinesHeld) {
  for (std::size_t filler = 4090; filler <= 4100; ++filler) {
    Lines lines(filler, "text between the sets");
    for (const char* line : {"NOAA 16 [-]", kNoaa1, kNoaa2, kJpss2}) lines.push_back(line);
    for (std::size_t k = 0; k < 3 * filler; ++k) lines.push_back("more text");
    lines.push_back("JPSS-1");
    lines.push_back(kJpss1);
    lines.push_back(kJpss2);
    KepsScan scan = ScanKeps(lines);
    ASSERT_EQ(scan.sets.size(), 2u) << filler;
    EXPECT_EQ(scan.sets[0].record.name, "NOAA 16 [-]") << filler;
    EXPECT_EQ(scan.sets[0].line, filler + 1) << filler;
    EXPECT_EQ(scan.sets[1].record.name, "JPSS-1") << filler;
    EXPECT_EQ(scan.sets[1].line, lines.size() - 2) << filler;
    ASSERT_EQ(scan.problems.size(), 1u) << filler;
    EXPECT_EQ(scan.problems[0].line, filler + 4) << filler;
  }
}

}  // namespace
}  // namespace formats
