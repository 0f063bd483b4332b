// SPDX-License-Identifier: GPL-2.0-or-later
// satdat import of OMM: the four forms of the real 2018 sets against their two-line source,
// catalog numbers beyond five digits through kepsrv, bad input, and tidy merges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "satdb/sat_record.h"
#include "support/library_words.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {

using satdb::SatRecord;
using testing_support::FileExists;
using testing_support::InProjectWords;
using testing_support::kLibraryWords;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Ends in a slash, so names can be appended directly.
const std::string kData = std::string(KEPSRV_SOURCE_DIR) + "/tests/data/";
const std::string kTle = kData + "real-2018/tle.txt";
// Made by python3-sgp4's OMM exporter from kTle (tests/satdat/make_omm_fixtures.py).
const std::string kOmm = kData + "omm/";

// Both programs run in the test's scratch directory. No database is prepared: a test has to import
// into SATEL.DAT before it calls Kepsrv, because the configuration names that file.
class OmmImport : public testing_support::ScratchTest {
 protected:
  ProgramRun Satdat(const std::vector<std::string>& args) {
    return testing_support::RunProgram(SATDAT_BINARY, args, dir.path);
  }
  // Each line of body must end in CR LF, or the "/EX" that ends the message would not stand at the
  // start of a line. The answers go to MAIL.IN; the returned run gives the exit code and output.
  ProgramRun Kepsrv(const std::string& body) {
    WriteFile("KEPSRV.CFG", "SATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\nTEST\r\n65432\r\n");
    WriteFile("KEPSRV.HLP", "Help.\r\n");
    WriteFile("MESSAGE.TXT", "SP KEPSRV < N0CALL\r\nKeps\r\n" + body + "/EX\r\n");
    return testing_support::RunProgram(KEPSRV_BINARY, {"MESSAGE.TXT"}, dir.path);
  }
};

// Keeps the file's order, which the comparison by position depends on. The division drops a
// partial record at the end.
std::vector<satdb::StoredRecord> Records(const std::string& bytes) {
  std::vector<satdb::StoredRecord> records(bytes.size() / satdb::kRecordSize);
  for (std::size_t k = 0; k < records.size(); ++k) {
    std::memcpy(records[k].data(), bytes.data() + k * satdb::kRecordSize, satdb::kRecordSize);
  }
  return records;
}

// A real as the two-line form prints it.
std::string Printed(double value, std::uint8_t decimals) {
  return common::FixedReal(value, 0, decimals);
}

// Does not compare whole records: numbers that reached the two files through different notations
// may differ in their last bits. Name, year and whole numbers must be equal, the epoch must be
// close, and the other reals must agree in every digit that the two-line form can show.
void ExpectSameSet(const satdb::StoredRecord& tle, const satdb::StoredRecord& omm,
                   const std::string& form) {
  SatRecord a = satdb::DecodeSatRecord(tle), b = satdb::DecodeSatRecord(omm);
  std::string what = form + " " + a.name;
  // Bytes 0 to 16 are the name, 17 is reserved, and 18 and 19 are the year.
  EXPECT_TRUE(std::equal(tle.begin(), tle.begin() + 20, omm.begin())) << what << ": name, year";
  EXPECT_EQ(a.catalogNumber, b.catalogNumber) << what;
  EXPECT_EQ(a.elementSet, b.elementSet) << what;
  EXPECT_EQ(a.epochRev, b.epochRev) << what;
  // The difference in days becomes seconds, and the bound is one millisecond. One unit in the
  // eighth decimal of a day is 0.000864 seconds, just within it.
  EXPECT_LT(std::fabs(a.epochDay - b.epochDay) * 86400.0, 0.001) << what << ": epoch";
  struct Real {
    const char* field;
    // A pointer to the member lets one loop read the same field from both records.
    double SatRecord::*member;
    std::uint8_t decimals;
  };
  for (const Real& r :
       {Real{"inclination", &SatRecord::inclination, 4}, Real{"raan", &SatRecord::raan, 4},
        Real{"eccentricity", &SatRecord::eccentricity, 7},
        Real{"argument of perigee", &SatRecord::argPerigee, 4},
        Real{"mean anomaly", &SatRecord::meanAnomaly, 4},
        Real{"mean motion", &SatRecord::meanMotion, 8},
        Real{"decay rate", &SatRecord::decayRate, 8}}) {
    EXPECT_EQ(Printed(a.*r.member, r.decimals), Printed(b.*r.member, r.decimals))
        << what << ": " << r.field;
  }
}

// The two-line import is the reference for all four forms. Records are paired by position, which
// works because satdat writes its databases in sorted order and both sides hold the same names and
// numbers.
TEST_F(OmmImport, EachFormOfTheRealSetsGivesTheRecordsOfTheirTwoLineSource) {
  ASSERT_EQ(Satdat({"import", "-o", "TLE.DAT", kTle}).exitCode, 0);
  std::vector<satdb::StoredRecord> tle = Records(ReadFile("TLE.DAT"));
  ASSERT_EQ(tle.size(), 150u);
  for (const char* form : {"csv", "xml", "json", "kvn"}) {
    std::string out = std::string(form) + ".DAT";
    ProgramRun run = Satdat({"import", "-o", out, kOmm + "real-2018." + form});
    ASSERT_EQ(run.exitCode, 0) << form << ": " << run.err;
    // Each form must give the notice about the shortened name, so the cut does not depend on which
    // reader supplied the set.
    EXPECT_NE(run.err.find("name \"CUBEBUG-1 (CAPITAN BETO)\" cut to the record's 17 "
                           "characters: \"CUBEBUG-1 (CAPITA\"\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(out + ": 150 records from 150 sets read: 150 new"), std::string::npos);
    std::vector<satdb::StoredRecord> omm = Records(ReadFile(out));
    // Fatal, because the loop below indexes both lists up to the size of the first.
    ASSERT_EQ(omm.size(), tle.size()) << form;
    for (std::size_t k = 0; k < tle.size(); ++k) ExpectSameSet(tle[k], omm[k], form);
  }
}

// JPSS-1, NOAA 16 [-] and FLOCK 2E'-6 numbered 123456, 400000 and 339999.
TEST_F(OmmImport, CatalogNumbersBeyondFiveDigitsAreFoundAndAnsweredWhole) {
  for (const char* form : {"csv", "xml", "json", "kvn"}) {
    ProgramRun run = Satdat({"import", "-o", "SATEL.DAT", kOmm + "renumbered." + form});
    ASSERT_EQ(run.exitCode, 0) << form << ": " << run.err;
    // The searches before -N are answered as AMSAT reports, those after it in the two-line form.
    // 339999 is asked for only there, as the largest number that form can hold.
    ASSERT_EQ(Kepsrv("#123456\r\n#400000\r\n-N\r\n#123456\r\n#339999\r\n#400000\r\n").exitCode, 0);
    // The mail is read and then removed in each round, so the answers checked belong to the
    // current form and not to an earlier one.
    std::string mail = ReadFile("MAIL.IN");
    ::unlink("MAIL.IN");
    EXPECT_NE(mail.find("Satellite: JPSS-1\r\nCatalog number:  123456\r\n"), std::string::npos)
        << form;
    EXPECT_NE(mail.find("Satellite: NOAA 16 [-]\r\nCatalog number:  400000\r\n"), std::string::npos)
        << form;
    EXPECT_NE(
        mail.find("JPSS-1\r\n"
                  "1 C3456U  0   0   18020.90595486 -.00000036  00000-0  00000-0 0  9995\r\n"
                  "2 C3456  98.7126 321.4710 0000893  65.9680 294.1589 14.19549727  9012\r\n"),
        std::string::npos)
        << form << mail;
    EXPECT_NE(mail.find("\r\n1 Z9999U "), std::string::npos) << form;
    // The line is wrapped to the screen's width, so where it breaks depends on the length of the
    // name.
    EXPECT_NE(mail.find("\r\n\r\nNOAA 16 [-]: catalog number 400000 does not fit the two-line "
                        "format; send -A\r\nfor these elements.\r\n"),
              std::string::npos)
        << form;
    EXPECT_EQ(mail.find("not found"), std::string::npos) << form;
  }
}

const char kJpssJson[] =
    R"({"OBJECT_NAME":"JPSS-1","EPOCH":"2018-01-20T21:44:34.499904","MEAN_MOTION":14.19549727,)"
    R"("ECCENTRICITY":8.93e-05,"INCLINATION":98.7126,"RA_OF_ASC_NODE":321.471,)"
    R"("ARG_OF_PERICENTER":65.968,"MEAN_ANOMALY":294.1589,"NORAD_CAT_ID":43013,)"
    R"("ELEMENT_SET_NO":999,"REV_AT_EPOCH":901,"MEAN_MOTION_DOT":-3.6e-07})";

// Changes the first occurrence only. If from does not occur, the text comes back unchanged; a
// bad-input case would then import a good set and fail on its exit code.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct BadOmm {
  const char* file;
  std::string text;
  std::string err;  // standard error up to its last line, which says that nothing is written
};

// Each input is a good set with one thing spoiled, so the one message expected can have no other
// cause. A damaged value or row costs its set, while broken XML or JSON costs the whole file.
// Since each file holds just one set or cannot be read, nothing is left to store and the import
// fails.
TEST_F(OmmImport, BadInputIsReportedWithItsPlaceAndWritesNothing) {
  std::string csv = ReadFile(kOmm + "renumbered.csv");
  std::string header = csv.substr(0, csv.find("\r\n") + 2);
  // The first row after the header, with its CR LF: the end is searched for from the header's end,
  // and 2 is added to take in the line end.
  std::string row = csv.substr(header.size(), csv.find("\r\n", header.size()) + 2 - header.size());
  std::string kvn = ReadFile(kOmm + "renumbered.kvn");
  // The search starts at 1 to pass over the keyword that opens the file; it finds the second
  // message, and the text is cut there so that only the first remains.
  kvn = kvn.substr(0, kvn.find("CCSDS_OMM_VERS", 1));
  std::string xml = ReadFile(kOmm + "renumbered.xml");
  const BadOmm cases[] = {
      {"cut.xml", xml.substr(0, xml.find("<REV_AT_EPOCH>")),
       "cut.xml:30: not well-formed XML: " + std::string(kLibraryWords) +
           "; no set of this file is read (OMM in XML)\n"},
      {"type.json", Replaced(kJpssJson, "14.19549727", "[14.19549727]"),
       "type.json:1: JPSS-1: MEAN_MOTION is an array, not a number; set skipped\n"},
      {"type2.json", Replaced(kJpssJson, "\"JPSS-1\"", "true"),
       "type2.json:1: message 1: OBJECT_NAME is true, not a string; set skipped\n"},
      {"short.csv", header + Replaced(row, ",0.0\r\n", "\r\n"),
       "short.csv:2: JPSS-1: the row has 20 fields, the header (line 1) 21; set skipped\n"},
      {"twice.kvn", Replaced(kvn, "MEAN_ANOMALY", "INCLINATION = 98.7\nMEAN_ANOMALY"),
       "twice.kvn:17: JPSS-1: INCLINATION is given twice (also on line 14); set skipped\n"},
      {"date.json", Replaced(kJpssJson, "2018-01-20", "2026-02-30"),
       "date.json:1: JPSS-1: EPOCH \"2026-02-30T21:44:34.499904\" is no UTC date and time from "
       "1957 to 2056; set skipped\n"},
      {"nan.csv", header + Replaced(row, ",14.19549727,", ",NaN,"),
       "nan.csv:2: JPSS-1: MEAN_MOTION \"NaN\" is not a finite number; set skipped\n"},
      {"inf.kvn", Replaced(kvn, "= 98.7126", "= -inf"),
       "inf.kvn:14: JPSS-1: INCLINATION \"-inf\" is not a finite number; set skipped\n"},
      {"inf.json", Replaced(kJpssJson, "-3.6e-07", "Infinity"),
       "inf.json:1: not JSON: " + std::string(kLibraryWords) +
           "; no set of this file is read (OMM in JSON)\n"},
      {"big.json", Replaced(kJpssJson, "43013", "1000000000"),
       "big.json:1: JPSS-1: NORAD_CAT_ID \"1000000000\" is no catalog number of 1 to 9 digits; "
       "set skipped\n"},
      {"utc.xml",
       Replaced(xml.substr(0, xml.find("<omm", xml.find("</omm>"))) + "</ndm>\n", ">UTC<", ">TAI<"),
       "utc.xml:12: JPSS-1: TIME_SYSTEM is \"TAI\", not UTC; the record holds only UTC elements; "
       "set skipped\n"},
  };
  for (const BadOmm& c : cases) {
    WriteFile(c.file, c.text);
    ProgramRun run = Satdat({"import", "-o", "OUT.DAT", c.file});
    EXPECT_EQ(run.exitCode, 1) << c.file;
    // Two of the expected texts contain kLibraryWords where the XML or JSON parser's own message
    // stands, so a plain comparison of strings would not do here.
    EXPECT_TRUE(InProjectWords(
        run.err, c.err + "satdat import: no element set could be read; OUT.DAT not written\n"))
        << c.file << ": " << run.err;
    // OUT.DAT must be absent, not merely empty, after a failed import.
    EXPECT_FALSE(FileExists("OUT.DAT")) << c.file;
  }
}

// A file of one endless line is read in pieces: each form gives up within its bounds.
TEST_F(OmmImport, AFileOfOne100MegabyteLineIsRefusedWithItsPlace) {
  // 100 << 20 is 104857600 characters, far above each limit named below: 255 for a keps line, 4096
  // for a CSV line, and 1048576 for one JSON or XML value.
  const std::string endless(100 << 20, 'A');
  const BadOmm cases[] = {
      {"long.txt", endless,
       "long.txt:1: no element sets in it (read as keps text; line 1 has 255 characters or "
       "more; no keps line is so long)\n"},
      {"long.json", "[{\"OBJECT_NAME\":\"" + endless,
       "long.json:1: more than 1048576 characters in one value; no set of this file is read "
       "(OMM in JSON)\n"},
      {"long.xml", "<ndm><omm><OBJECT_NAME>" + endless,
       "long.xml:1: the value of OBJECT_NAME is longer than 1048576 characters; no set of this "
       "file is read (OMM in XML)\n"},
      {"long.csv", "OBJECT_NAME,NORAD_CAT_ID\n" + endless,
       "long.csv:2: row 1: line 2 is longer than 4096 characters; set skipped\n"},
  };
  for (const BadOmm& c : cases) {
    // Each of these files takes over 100 megabytes, so it is deleted at the end of its round and
    // only one is on the disk at a time.
    WriteFile(c.file, c.text);
    ProgramRun run = Satdat({"import", "-o", "OUT.DAT", c.file});
    EXPECT_EQ(run.exitCode, 1) << c.file;
    // The messages must match exactly: these limits are reported in satdat's own words, with no
    // parser text among them.
    EXPECT_EQ(run.err, c.err + "satdat import: no element set could be read; OUT.DAT not written\n")
        << c.file;
    EXPECT_FALSE(FileExists("OUT.DAT")) << c.file;
    ::unlink(c.file);
  }
}

}  // namespace
