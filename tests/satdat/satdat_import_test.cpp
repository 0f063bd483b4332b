// SPDX-License-Identifier: GPL-2.0-or-later
// satdat import on what a download may bring: elements beyond physics, CSV fields that hold
// line ends, byte order marks, files that are no database to merge with, a killed run's new
// file; and the exit codes and --quiet that a nightly job relies on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "satdb/sat_record.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::FileExists;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::WriteFile;

class SatdatImport : public testing_support::ScratchTest {
 protected:
  ProgramRun Satdat(const std::vector<std::string>& args) {
    return testing_support::RunProgram(SATDAT_BINARY, args, dir.path);
  }
  std::string Listing() { return testing_support::Listing(dir.path); }
};

const char kHeader[] =
    "OBJECT_NAME,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,"
    "MEAN_ANOMALY,NORAD_CAT_ID,ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT\r\n";
// JPSS-1 as CelesTrak gives it, with one column given anew.
std::string JpssRow(const std::string& column = "", const std::string& value = "") {
  std::vector<std::pair<std::string, std::string>> row = {
      {"OBJECT_NAME", "JPSS-1"},       {"EPOCH", "2018-01-20T21:44:34.499904"},
      {"MEAN_MOTION", "14.19549727"},  {"ECCENTRICITY", "8.93e-05"},
      {"INCLINATION", "98.7126"},      {"RA_OF_ASC_NODE", "321.471"},
      {"ARG_OF_PERICENTER", "65.968"}, {"MEAN_ANOMALY", "294.1589"},
      {"NORAD_CAT_ID", "43013"},       {"ELEMENT_SET_NO", "999"},
      {"REV_AT_EPOCH", "901"},         {"BSTAR", "3.7063e-06"},
      {"MEAN_MOTION_DOT", "-3.6e-07"},
  };
  std::string text;
  for (const auto& [keyword, standing] : row) {
    text += (text.empty() ? "" : ",") + (keyword == column ? value : standing);
  }
  return text + "\r\n";
}
const char kAo7Row[] =
    "AO-7,2018-01-20T10:00:00,12.53,0.0012,101.7,23.4,200.1,159.9,7530,999,100,0,0\r\n";

const char kNoaa16[] =
    "NOAA 16 [-]\r\n"
    "1 26536U 00055A   18020.92784558 -.00000002  00000-0  22358-4 0  9998\r\n"
    "2 26536  98.8333  96.1673 0011448  66.9286 293.3092 14.13196332190152\r\n";

// The checksum digit put right at the end of a two-line set's line.
std::string Summed(std::string line) {
  int sum = 0;
  for (std::size_t k = 0; k + 1 < line.size(); ++k) {
    char c = line[k];
    sum += (c >= '0' && c <= '9') ? c - '0' : (c == '-' ? 1 : 0);
  }
  line.back() = static_cast<char>('0' + sum % 10);
  return line;
}

// Each absurd value, in the first set of the file and so the first record the database would
// have had, is skipped with its reason; the file's sound set is written, the database reads as
// one, and the exit code is 0.
TEST_F(SatdatImport, SkipsEverySetBeyondPhysicsAndWritesTheRest) {
  const struct {
    const char* column;
    const char* value;
    const char* fault;
  } cases[] = {
      {"INCLINATION", "-1e300", "the inclination -1e+300 is not from 0 to 180"},
      {"INCLINATION", "180.5", "the inclination 180.5 is not from 0 to 180"},
      {"RA_OF_ASC_NODE", "1e300",
       "the right ascension of the node 1e+300 is not from 0 to below 360"},
      {"ARG_OF_PERICENTER", "360", "the argument of perigee 360 is not from 0 to below 360"},
      {"MEAN_ANOMALY", "-0.1", "the mean anomaly -0.1 is not from 0 to below 360"},
      {"MEAN_MOTION_DOT", "-1e300",
       "the decay rate -1e+300 is not above -1 and below 1 (what the two-line form holds)"},
      {"MEAN_MOTION", "1e-300",
       "the mean motion 1e-300 is not from 0.05 to 17.04 rev/day (a circular orbit at the "
       "Earth's surface)"},
      {"MEAN_MOTION", "25",
       "the mean motion 25 is not from 0.05 to 17.04 rev/day (a circular orbit at the Earth's "
       "surface)"},
      {"MEAN_MOTION", "1e300",
       "the mean motion 1e+300 is not from 0.05 to 17.04 rev/day (a circular orbit at the "
       "Earth's surface)"},
      {"BSTAR", "-1e300",
       "BSTAR -1e+300 is not above -1e9 and below 1e9 (what the two-line form holds)"},
  };
  for (const auto& c : cases) {
    std::string what = std::string(c.column) + " " + c.value;
    WriteFile("elements.csv", kHeader + JpssRow(c.column, c.value) + kAo7Row);
    ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "elements.csv"});
    EXPECT_EQ(run.exitCode, 0) << what;
    EXPECT_EQ(run.err, "elements.csv:2: JPSS-1: " + std::string(c.fault) +
                           "; set skipped\n"
                           "OUT.DAT: 1 records from 1 sets read: 1 new, 0 updated, 0 unchanged, "
                           "0 dropped; 1 sets skipped\n")
        << what;
    EXPECT_EQ(ReadFile("OUT.DAT").size(), satdb::kRecordSize) << what;
    EXPECT_EQ(Satdat({"dump", "OUT.DAT"}).exitCode, 0) << what;
  }
  // The bounds themselves are sound.
  WriteFile("elements.csv", kHeader + JpssRow("MEAN_MOTION", "17.04") +
                                JpssRow("INCLINATION", "180").replace(0, 6, "JPSS-X") + kAo7Row);
  ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "elements.csv"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "OUT.DAT: 2 records from 3 sets read: 2 new, 0 updated, 0 unchanged, 0 dropped\n");
}

// The same bounds hold for the two-line form, whose columns can hold "1e300" too.
TEST_F(SatdatImport, SkipsATwoLineSetBeyondPhysics) {
  std::string noaa = kNoaa16;
  std::string fast =
      "NOAA FAST\r\n" + Summed(std::string(noaa.substr(13, 69)).replace(2, 5, "26537")) + "\r\n" +
      Summed(
          std::string(noaa.substr(84, 69)).replace(2, 5, "26537").replace(52, 11, "17.10000000")) +
      "\r\n";
  std::string tilted =
      "NOAA TILTED\r\n" + Summed(std::string(noaa.substr(13, 69)).replace(2, 5, "26538")) + "\r\n" +
      Summed(std::string(noaa.substr(84, 69)).replace(2, 5, "26538").replace(7, 9, "   -1e300")) +
      "\r\n";
  WriteFile("keps.txt", fast + tilted + noaa);
  ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "keps.txt"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err,
            "keps.txt:1: NOAA FAST: the mean motion 17.1 is not from 0.05 to 17.04 rev/day (a "
            "circular orbit at the Earth's surface); set skipped\n"
            "keps.txt:4: NOAA TILTED: the inclination -1e+300 is not from 0 to 180; set skipped\n"
            "OUT.DAT: 1 records from 1 sets read: 1 new, 0 updated, 0 unchanged, 0 dropped; "
            "2 sets skipped\n");
}

// A quoted field runs over line ends (RFC 4180): the set is read whole, its name's line end
// stored as a blank, and nothing of it is read as a row of its own.
TEST_F(SatdatImport, ReadsAQuotedFieldOverLineEnds) {
  std::string row = JpssRow();
  WriteFile("elements.csv", kHeader + ("\"J\nSAT\"" + row.substr(6)) +
                                ("\"A\"\"O\r\n-7\"" + std::string(kAo7Row).substr(4)) +
                                JpssRow("NORAD_CAT_ID", "43014").replace(0, 6, "LAST") +
                                JpssRow("MEAN_MOTION", "25").replace(0, 6, "\"BAD\n\""));
  ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "elements.csv"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "elements.csv:2: name \"J SAT\": control bytes stored as blanks\n"
            "elements.csv:4: name \"A\"O  -7\": control bytes stored as blanks\n"
            "elements.csv:7: BAD : the mean motion 25 is not from 0.05 to 17.04 rev/day (a "
            "circular orbit at the Earth's surface); set skipped\n"
            "OUT.DAT: 3 records from 3 sets read: 3 new, 0 updated, 0 unchanged, 0 dropped; "
            "1 sets skipped\n");
  ProgramRun dump = Satdat({"dump", "OUT.DAT"});
  EXPECT_NE(dump.out.find("J SAT"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("A\"O  -7"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("LAST"), std::string::npos) << dump.out;
  EXPECT_EQ(dump.out.find("SAT\""), std::string::npos) << dump.out;

  // A quote never closed takes the rest of the file into its row, which is skipped.
  WriteFile("elements.csv", kHeader + JpssRow() + "\"AO-7" + kAo7Row + JpssRow());
  run = Satdat({"import", "-o", "OUT.DAT", "elements.csv"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err,
            "elements.csv:3: row 2: the row has an unclosed quote; set skipped\n"
            "OUT.DAT: 1 records from 1 sets read: 1 new, 0 updated, 0 unchanged, 0 dropped; "
            "1 sets skipped\n");
}

TEST_F(SatdatImport, PassesOverAUtf8ByteOrderMarkAndRefusesUtf16) {
  const std::string bom = "\xEF\xBB\xBF";
  for (const std::string& text : {bom + kNoaa16, bom + kHeader + kAo7Row,
                                  bom +
                                      "1 26536U 00055A   18020.92784558 -.00000002  00000-0  "
                                      "22358-4 0  9998\r\n" +
                                      std::string(kNoaa16).substr(84)}) {
    WriteFile("elements.txt", text);
    ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "elements.txt"});
    EXPECT_EQ(run.exitCode, 0) << text;
    EXPECT_EQ(run.err,
              "OUT.DAT: 1 records from 1 sets read: 1 new, 0 updated, 0 unchanged, 0 dropped\n")
        << text;
  }
  for (const std::string& mark : {std::string("\xFF\xFE"), std::string("\xFE\xFF")}) {
    std::string wide = mark;
    for (char c : std::string(kNoaa16))
      wide += mark[0] == '\xFF' ? std::string{c, '\0'} : std::string{'\0', c};
    WriteFile("elements.txt", wide);
    ::unlink("OUT.DAT");
    ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "elements.txt"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "satdat import: cannot read elements.txt: it is UTF-16 text (it begins with a "
              "UTF-16 byte order mark); save it as UTF-8\n"
              "satdat import: no element set could be read; OUT.DAT not written\n");
    EXPECT_FALSE(FileExists("OUT.DAT"));
  }
}

// A FIFO is refused at once, and so is text that happens to be a whole number of records;
// neither leaves OUT or a new file behind.
TEST_F(SatdatImport, RefusesToMergeWhatIsNoDatabase) {
  WriteFile("keps.txt", kNoaa16);
  ASSERT_EQ(::mkfifo("FIFO.DAT", 0644), 0);
  WriteFile("TEXT.DAT", std::string(3 * satdb::kRecordSize - 2, 'x') + "\r\n");
  const struct {
    const char* db;
    const char* err;
  } cases[] = {
      {"FIFO.DAT",
       "satdat import: cannot read FIFO.DAT: it is not a regular file\n"
       "satdat import: OUT.DAT not written\n"},
      {"TEXT.DAT",
       "TEXT.DAT: its first records do not read as satellites in the 138-byte layout; it is no "
       "database to merge with\n"
       "satdat import: OUT.DAT not written\n"},
  };
  std::string before = Listing();
  for (const auto& c : cases) {
    ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "--merge", c.db, "keps.txt"});
    EXPECT_EQ(run.exitCode, 1) << c.db;
    EXPECT_EQ(run.err, c.err) << c.db;
  }
  EXPECT_EQ(Listing(), before);
}

// The new file a killed run left for OUT is removed by the next import to OUT; another
// file's, and one a running import holds, are left alone.
TEST_F(SatdatImport, RemovesTheNewFileAKilledRunLeft) {
  WriteFile("keps.txt", kNoaa16);
  WriteFile(".replacing-OUT.DAT-Ab12Cd", std::string(4096, 'x'));
  WriteFile(".replacing-OTHER.DAT-Ab12Cd", "x");
  WriteFile(".replacing-OUT.DAT-kept", "x");  // not a name a run makes
  ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "keps.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Listing(), ".replacing-OTHER.DAT-Ab12Cd\n.replacing-OUT.DAT-kept\nOUT.DAT\nkeps.txt\n");

  // One that a running import holds locked is its own.
  WriteFile(".replacing-OUT.DAT-Ef34Gh", "x");
  int held = ::open(".replacing-OUT.DAT-Ef34Gh", O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  run = Satdat({"import", "-o", "OUT.DAT", "keps.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(FileExists(".replacing-OUT.DAT-Ef34Gh"));
  ::close(held);
}

TEST_F(SatdatImport, QuietPrintsOnlyTheSetsSkipped) {
  std::string badSum = std::string(kNoaa16).replace(152, 1, "3");  // line 2's checksum
  WriteFile("good.txt", kNoaa16);
  // A name with a control byte, reported without --quiet, and a set that is skipped.
  WriteFile("mixed.txt", "NOAA\x01X" + std::string(kNoaa16).substr(11) + badSum);
  ASSERT_EQ(Satdat({"import", "-o", "OLD.DAT", "good.txt"}).exitCode, 0);
  ProgramRun run = Satdat({"import", "-q", "-o", "OUT.DAT", "--merge", "OLD.DAT", "good.txt"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out + run.err, "");
  run = Satdat({"import", "--quiet", "-o", "OUT.DAT", "mixed.txt"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "mixed.txt:6: NOAA 16 [-]: line 2 fails its checksum (the digit is '3', the line sums "
            "to 2); set skipped\n");
  // Nothing to write is still an error, and says so.
  WriteFile("bad.txt", badSum);
  run = Satdat({"import", "--quiet", "-o", "OUT.DAT", "bad.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "bad.txt:3: NOAA 16 [-]: line 2 fails its checksum (the digit is '3', the line sums "
            "to 2); set skipped\n"
            "satdat import: no element set could be read; OUT.DAT not written\n");
  EXPECT_EQ(Satdat({"import", "--quiet=1", "-o", "OUT.DAT", "good.txt"}).exitCode, 2);
}

// One file that cannot be read among others that can: OUT is written from them, exit 0.
TEST_F(SatdatImport, WritesWhatCouldBeReadWhenAFileIsMissing) {
  WriteFile("good.txt", kNoaa16);
  ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "missing.txt", "good.txt"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err,
            "satdat import: cannot read missing.txt: No such file or directory\n"
            "OUT.DAT: 1 records from 1 sets read: 1 new, 0 updated, 0 unchanged, 0 dropped\n");
}

}  // namespace
