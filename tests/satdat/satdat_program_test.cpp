// SPDX-License-Identifier: GPL-2.0-or-later
// The satdat program on the real keps of January 2018, on bad input and wrong arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/case_folding.h"
#include "satdb/sat_record.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::FileExists;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The tests and the program both work inside the scratch folder, so files of the source tree are
// reached by a path built on the macro KEPSRV_SOURCE_DIR, while bare names such as "SATEL.DAT"
// mean scratch files.
const std::string kKeps = std::string(KEPSRV_SOURCE_DIR) + "/examples/KEPS.TXT";
// The database that the BBS's own updater made from exactly those keps.
const std::string kUpdaterDatabase =
    std::string(KEPSRV_SOURCE_DIR) + "/tests/data/real-2018/SATEL.DAT";

// Fixture for runs of the real binary. The program is started in the folder where the tests put
// their files by bare name, so the same relative name works in WriteFile, in the argument list and
// in the expected messages.
class SatdatProgram : public testing_support::ScratchTest {
 protected:
  // Hands back exit code, standard output and standard error separately. The tests compare whole
  // texts, so a changed word in a message of satdat has to be changed here as well.
  ProgramRun Satdat(const std::vector<std::string>& args) {
    return testing_support::RunProgram(SATDAT_BINARY, args, dir.path);
  }

  // The names in the scratch folder, for checking that nothing was left behind.
  std::string Listing() { return testing_support::Listing(dir.path); }
};

// Cuts a database of 138-byte records into raw copies without decoding them. The division rounds
// down, so a partial record at the end is dropped silently: 139 bytes give one record. Tests that
// care about the exact length check the size of the file itself.
std::vector<satdb::StoredRecord> Records(const std::string& bytes) {
  std::vector<satdb::StoredRecord> records(bytes.size() / satdb::kRecordSize);
  for (std::size_t k = 0; k < records.size(); ++k) {
    std::memcpy(records[k].data(), bytes.data() + k * satdb::kRecordSize, satdb::kRecordSize);
  }
  return records;
}

// The catalog number identifies a satellite across databases; names do not, since several records
// may share one.
std::int32_t Catalog(const satdb::StoredRecord& r) {
  return satdb::DecodeSatRecord(r).catalogNumber;
}

// The name takes the first 17 bytes and ends at a NUL if there is one. A name that fills the field
// has none; find then gives npos and all 17 bytes are returned.
std::string StoredName(const satdb::StoredRecord& r) {
  std::string name(r.begin(), r.begin() + 17);
  return name.substr(0, name.find('\0'));
}

// The lines of a CR LF text.
std::vector<std::string> CrLfLines(const std::string& text) {
  // Text after the last CR LF is not returned: "a\r\nb" gives just "a". A lone CR or LF stays
  // inside its line.
  std::vector<std::string> lines;
  std::size_t at = 0, end;
  while ((end = text.find("\r\n", at)) != std::string::npos) {
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Replaces from left to right and goes on behind the inserted text, so a replacement that itself
// holds the searched text is not replaced again. The searched text must not be empty: it would be
// found at every position and the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Checks the import against an independent program's result from the same keps. Names are compared
// by position, since both files are in name order, and the other bytes by catalog number, since
// records of equal name may stand in a different order.
TEST_F(SatdatProgram, ImportGivesTheBbsUpdatersRecordsFieldForField) {
  ProgramRun run = Satdat({"import", "-o", "SATEL.DAT", kKeps});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "SATEL.DAT: 150 records from 150 sets read: 150 new, 0 updated, 0 unchanged, "
            "0 dropped\n");
  std::vector<satdb::StoredRecord> ours = Records(ReadFile("SATEL.DAT"));
  std::vector<satdb::StoredRecord> theirs = Records(ReadFile(kUpdaterDatabase));
  // Both counts must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(ours.size(), 150u);
  ASSERT_EQ(theirs.size(), 150u);
  std::map<std::int32_t, satdb::StoredRecord> byCatalog;
  for (const satdb::StoredRecord& r : theirs) byCatalog[Catalog(r)] = r;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    // The same order of names; the updater orders records of one name as it happens to.
    EXPECT_EQ(StoredName(ours[k]), StoredName(theirs[k])) << k;
    const satdb::StoredRecord& r = ours[k];
    // A catalog number the updater's file lacks would insert a value-initialised record here, and
    // the comparisons below would then fail rather than read out of bounds.
    const satdb::StoredRecord& u = byCatalog[Catalog(r)];
    // Every byte but 120-125, where the updater keeps its step and date of update.
    EXPECT_TRUE(std::equal(r.begin(), r.begin() + 120, u.begin())) << StoredName(r);
    // From byte 126 on come the catalog number, the element set number and the words after it.
    EXPECT_TRUE(std::equal(r.begin() + 126, r.end(), u.begin() + 126)) << StoredName(r);
    // satdat leaves the step and the date of update zero, so the same keps give the same bytes on
    // whatever day they are imported.
    EXPECT_TRUE(std::all_of(r.begin() + 120, r.begin() + 126, [](auto b) { return b == 0; }));
  }
}

// Strips blanks alone, not tabs or line ends. Text of nothing but blanks gives an empty string;
// past that check a last non-blank is sure to exist.
std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Splits at runs of blanks, so padded columns give no empty words. For the last word find returns
// npos: substr takes the rest of the line, and the next search from npos ends the loop.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    std::size_t end = line.find(' ', at);
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// Reads a padded column such as "006.9204" as 6.9204. Text that does not begin with a number
// leaves -999, a value outside the range of the fields compared with it.
double Real(const std::string& text) {
  std::string trimmed = Trimmed(text);
  double value = -999;
  std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  return value;
}

// As Real, for whole numbers: blanks or zeros in front make no difference, so a column "00901" and
// a printed "901" both give 901.
int Int(const std::string& text) {
  std::string trimmed = Trimmed(text);
  int value = -999;
  std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  return value;
}

// Parses the printed table back and holds it against the columns of the keps text, so it covers
// import, storage and printing in one go. The rows are keyed by catalog number because the
// database is in name order and the keps are not bound to be.
TEST_F(SatdatProgram, DumpShowsEveryFieldOfTheSourceToItsPrintedPrecision) {
  ASSERT_EQ(Satdat({"import", "-o", "SATEL.DAT", kKeps}).exitCode, 0);
  ProgramRun dump = Satdat({"dump", "SATEL.DAT"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  std::map<std::string, std::vector<std::string>> rows;  // by catalog number
  // Starts behind the first line, which is the table's heading.
  std::size_t at = dump.out.find('\n') + 1, end;
  std::size_t number = 0;
  while ((end = dump.out.find('\n', at)) != std::string::npos) {
    std::string row = dump.out.substr(at, end - at);
    at = end + 1;
    std::vector<std::string> words = Words(row);
    // A row has its number, at least one word of name and 11 fields, so 13 words at the least. The
    // assertion also keeps the step of 11 back from the end within the list.
    ASSERT_GE(words.size(), 13u) << row;
    EXPECT_EQ(words[0], std::to_string(++number));
    // Names contain blanks and so take a varying number of words; the fields are therefore counted
    // from the end of the row.
    std::vector<std::string> fields(words.end() - 11, words.end());
    // The name is cut by column instead: the record number takes 5 columns, two blanks follow, and
    // the name stands in the 17 from column 7. It becomes f[11], behind the 11 fields.
    fields.push_back(Trimmed(row.substr(7, 17)));  // the name
    // Field 9 is the catalog number, the key by which the source's sets find their row below.
    rows[fields[9]] = fields;
  }
  std::vector<std::string> keps = CrLfLines(ReadFile(kKeps));
  ASSERT_EQ(rows.size(), 150u);
  for (std::size_t k = 0; k + 2 < keps.size(); k += 3) {
    const std::string &name = keps[k], &l1 = keps[k + 1], &l2 = keps[k + 2];
    // Going through a number drops padding, so that "07530" in the source finds the row "7530".
    std::string catalog = std::to_string(Int(l1.substr(2, 5)));
    ASSERT_EQ(rows.count(catalog), 1u) << name;
    const std::vector<std::string>& f = rows[catalog];
    // Compared as numbers: the source writes some angles with leading zeros ('006.9204').
    EXPECT_EQ(f[0], l1.substr(18, 14)) << name;              // epoch
    EXPECT_EQ(Real(f[1]), Real(l2.substr(8, 8))) << name;    // inclination
    EXPECT_EQ(Real(f[2]), Real(l2.substr(17, 8))) << name;   // raan
    // The two-line form leaves out the decimal point: "0011448" means 0.0011448. Compared as text,
    // so all seven digits must be printed, zeros at the end included.
    EXPECT_EQ(f[3], "0." + l2.substr(26, 7)) << name;        // eccentricity
    EXPECT_EQ(Real(f[4]), Real(l2.substr(34, 8))) << name;   // argument of perigee
    EXPECT_EQ(Real(f[5]), Real(l2.substr(43, 8))) << name;   // mean anomaly
    EXPECT_EQ(Real(f[6]), Real(l2.substr(52, 11))) << name;  // mean motion
    EXPECT_EQ(Real(f[7]), Real(l1.substr(33, 10))) << name;  // decay rate
    EXPECT_EQ(Int(f[8]), Int(l2.substr(63, 5))) << name;     // revolution
    EXPECT_EQ(Int(f[10]), Int(l1.substr(64, 4))) << name;    // element set
    // The database holds names in capitals and no longer than 17 characters, so the source's name
    // is cut and folded the same way before the comparison.
    EXPECT_EQ(f[11], Trimmed(common::UpCaseStr(name.substr(0, 17)))) << name;
  }
}

// The CR LF import is the yardstick. The same keps with other line ends, or wrapped in the header
// and closing lines of a packet mail, must give a database equal to it byte for byte.
TEST_F(SatdatProgram, ReadsCrLfCrAndLfTextAlike) {
  std::string crlf = ReadFile(kKeps);
  WriteFile("lf.txt", Replaced(crlf, "\r\n", "\n"));
  WriteFile("cr.txt", Replaced(crlf, "\r\n", "\r"));
  // The lines around the keps must not be taken for names or sets, and neither must the 0x1A byte
  // at the end, the old DOS mark for end of file.
  WriteFile("mail.txt", "SP ALL @ WW < W1AW\r\nKeps\r\nR:180121/0900Z @:W1AW\r\n\r\n" + crlf +
                            "\r\n73, W1AW\r\n/EX\r\n\x1a");
  ASSERT_EQ(Satdat({"import", "-o", "CRLF.DAT", kKeps}).exitCode, 0);
  for (const char* file : {"lf.txt", "cr.txt", "mail.txt"}) {
    ProgramRun run = Satdat({"import", "-o", "OTHER.DAT", file});
    EXPECT_EQ(run.exitCode, 0) << file << ": " << run.err;
    EXPECT_TRUE(ReadFile("OTHER.DAT") == ReadFile("CRLF.DAT")) << file;
  }
}

// A three-line set of JPSS-1 with the given epoch day (12 characters) and its checksum.
std::string Jpss1(const std::string& day) {
  // These are 68 characters if the day has 12; the checksum added below is the 69th. A day of
  // another length would shift the columns behind it.
  std::string line1 = "1 43013U 17073A   18" + day + " -.00000036  00000-0  37063-5 0  999";
  // The checksum adds the digits, counts a minus sign as 1 and everything else as 0, and keeps the
  // last digit. With day "021.25000000" the sum is 112, so the digit is 2; with "020.90595486" it
  // is 150, so 0.
  int sum = 0;
  for (char c : line1) sum += (c >= '0' && c <= '9') ? c - '0' : (c == '-' ? 1 : 0);
  return "JPSS-1\r\n" + line1 + static_cast<char>('0' + sum % 10) +
         "\r\n2 43013  98.7126 321.4710 0000893  65.9680 294.1589 14.19549727  9015\r\n";
}

const char kNoaa16[] =
    "NOAA 16 [-]\r\n"
    "1 26536U 00055A   18020.92784558 -.00000002  00000-0  22358-4 0  9998\r\n"
    "2 26536  98.8333  96.1673 0011448  66.9286 293.3092 14.13196332190152\r\n";

// Gives -1, which is no day of a year, if the satellite is not in the database. The day comes
// without its year, which is enough while the sets compared are of one year.
double DayOf(const std::string& database, std::int32_t catalog) {
  for (const satdb::StoredRecord& r : Records(ReadFile(database))) {
    if (Catalog(r) == catalog) return satdb::DecodeSatRecord(r).epochDay;
  }
  return -1;
}

TEST_F(SatdatProgram, MergeKeepsTheNewerSetOfEachSatellite) {
  WriteFile("first.txt", Jpss1("020.90595486") + kNoaa16);
  WriteFile("older.txt", Jpss1("019.50000000"));
  WriteFile("newer.txt", Jpss1("021.25000000"));
  ASSERT_EQ(Satdat({"import", "-o", "SATEL.DAT", "first.txt"}).exitCode, 0);
  std::string first = ReadFile("SATEL.DAT");

  // OUT is also the database merged with, so the old file has to be read before it is replaced.
  // JPSS-1 of day 19.5 loses to the stored 20.90595486, and both old records count as unchanged.
  ProgramRun run = Satdat({"import", "-o", "SATEL.DAT", "--merge", "SATEL.DAT", "older.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // An import tells the layout of the merged database on standard output, as a dump's goes to
  // standard error, where it cannot mix with the listing.
  EXPECT_EQ(run.out,
            "SATEL.DAT: read as 138-byte records (the layout of the DOS BBS, satdat and KEPSRV)\n");
  EXPECT_EQ(run.err,
            "SATEL.DAT: 2 records from 1 sets read: 0 new, 0 updated, 2 unchanged, 0 dropped\n");
  EXPECT_TRUE(ReadFile("SATEL.DAT") == first);

  run = Satdat({"import", "-o", "NEW.DAT", "--merge", "SATEL.DAT", "newer.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Day 21.25 is newer than the stored 20.90595486 and replaces it; NOAA 16, which the new file
  // does not mention, is carried over.
  EXPECT_EQ(DayOf("NEW.DAT", 43013), 21.25);
  EXPECT_EQ(DayOf("NEW.DAT", 26536), 20.92784558);
  // Without --merge only the sets of the files count.
  ASSERT_EQ(Satdat({"import", "-o", "ONLY.DAT", "newer.txt", "older.txt"}).exitCode, 0);
  // Two sets of one satellite make one record. The newer file is named first, so a rule of "last
  // one read wins" would leave day 19.5 here.
  EXPECT_EQ(ReadFile("ONLY.DAT").size(), 138u);
  EXPECT_EQ(DayOf("ONLY.DAT", 43013), 21.25);
}

// The age is counted back from the newest epoch of the result, so that old files give the same
// database whenever they are imported: IRIDIUM 6 [-] (2017 day 357.29) is 29.66 days older
// than the newest of the real sets, the next oldest 3.7 days.
TEST_F(SatdatProgram, MaxAgeDropsSetsOlderThanTheNewestEpochAndTheSummarySaysSo) {
  // A limit of 29 days lies between the two oldest ages, 3.7 and 29.66 days, so exactly one of the
  // 150 records must go.
  ProgramRun run = Satdat({"import", "-o", "ALL.DAT", "--max-age", "29", kKeps});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "ALL.DAT: 149 records from 150 sets read: 149 new, 0 updated, 0 unchanged, "
            "1 dropped\n");
  for (const satdb::StoredRecord& r : Records(ReadFile("ALL.DAT"))) {
    EXPECT_NE(Catalog(r), 24794) << "IRIDIUM 6 [-] is kept";
  }
  // Written again without a limit, so that the merge below starts from all 150 records.
  ASSERT_EQ(Satdat({"import", "-o", "ALL.DAT", kKeps}).exitCode, 0);
  ASSERT_EQ(Records(ReadFile("ALL.DAT")).size(), 150u);

  // A newer set under a new name, an older one under another name: the newer name stays.
  // Day 50 moves the newest epoch on, and 28 records, old ones only, fall behind 30 days.
  std::string renamed = Replaced(Jpss1("050.00000000"), "JPSS-1\r\n", "JPSS-1 (NOAA-20)\r\n");
  // Moves the set ten days back, to day 10.92784558. One digit goes from 2 to 1, so the line's sum
  // falls by one and the checksum must go from 8 to 7, which the WriteFile below does; otherwise
  // the set would be skipped for its checksum and not for its age.
  std::string older =
      Replaced(Replaced(kNoaa16, "NOAA 16 [-]", "NOAA-16 OLD"), "18020.927845", "18010.927845");
  WriteFile("new.txt", renamed + Replaced(older, "0  9998", "0  9997"));
  run = Satdat({"import", "-o", "OUT.DAT", "--merge", "ALL.DAT", "--max-age", "30", "new.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Both sets belong to satellites already in the database, so nothing is new: 1 updated and 121
  // unchanged make the 122 records, and with the 28 dropped the 150 of before.
  EXPECT_EQ(run.err,
            "OUT.DAT: 122 records from 2 sets read: 0 new, 1 updated, 121 unchanged, "
            "28 dropped\n");
  std::map<std::int32_t, satdb::SatRecord> kept;
  for (const satdb::StoredRecord& r : Records(ReadFile("OUT.DAT"))) {
    satdb::SatRecord record = satdb::DecodeSatRecord(r);
    kept[record.catalogNumber] = record;
    // The newest epoch is day 50 and the limit 30 days, so the oldest day of 2018 that may stay is
    // 20.
    EXPECT_GE(record.epochDay, 20.0) << record.name;
  }
  EXPECT_EQ(kept[43013].name, "JPSS-1 (NOAA-20)");
  EXPECT_EQ(kept[43013].epochDay, 50.0);
  // The older set loses with its name as well as its elements: name and epoch come from the same
  // set.
  EXPECT_EQ(kept[26536].name, "NOAA 16 [-]");
  EXPECT_EQ(kept[26536].epochDay, 20.92784558);

  // A negative number, a word and an empty value are all wrong arguments, hence exit code 2 and
  // not 1, and no file is made.
  for (const char* days : {"-1", "ten", ""}) {
    run = Satdat({"import", "-o", "BAD.DAT", "--max-age", days, "new.txt"});
    EXPECT_EQ(run.exitCode, 2) << days;
  }
  EXPECT_FALSE(FileExists("BAD.DAT"));
}

// Names that the import file's reader would take for line ends or commands.
TEST_F(SatdatProgram, ImportBlanksControlBytesInNamesAndReportsThem) {
  std::string jpss = Jpss1("020.90595486");
  std::string noaa = kNoaa16;
  // The length 7 is given because the name holds a NUL, at which a plain C string would end. The
  // literal is split before the "1" because "\x1b1" would be read as one longer hex escape.
  std::string name(
      "JP\0SS\x1b"
      "1",
      7);
  // Each set keeps its text from the first CR on, so just the name line is exchanged; checksums do
  // not cover it. The second name ends in 0x7F, which counts as a control byte too.
  WriteFile("keps.txt",
            name + jpss.substr(jpss.find('\r')) + "/AB\x7f" + noaa.substr(noaa.find('\r')));
  ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "keps.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "keps.txt:1: name \"JP SS 1\": control bytes stored as blanks\n"
            "keps.txt:4: name \"/AB \": control bytes stored as blanks\n"
            "keps.txt:4: name \"/AB \" begins with \"/\"; KEPSRV writes a blank before it in "
            "replies\n"
            "OUT.DAT: 2 records from 2 sets read: 2 new, 0 updated, 0 unchanged, 0 dropped\n");
  std::vector<std::string> names;
  for (const satdb::StoredRecord& r : Records(ReadFile("OUT.DAT"))) {
    names.push_back(satdb::DecodeSatRecord(r).name);
  }
  // The records stand in name order, not in that of the file, and "/" sorts before "J". The blank
  // that took the place of 0x7F at the end is not part of the decoded name.
  EXPECT_EQ(names, (std::vector<std::string>{"/AB", "JP SS 1"}));
}

struct BadKeps {
  const char* what;
  // A std::string because the garbage case holds NUL bytes, which a C string would cut off.
  std::string text;
  std::string err;  // the whole of standard error
  bool written;     // OUT.DAT exists afterwards
};

// Exit code 0 when OUT was written, the bad sets named and counted; 1 when nothing could be.
TEST_F(SatdatProgram, SkipsBadSetsWithOneMessageEachAndWritesTheRest) {
  std::string jpss = Jpss1("020.90595486");
  std::string cut = jpss.substr(0, jpss.size() - 20) + "\r\n";
  std::string wrongSum = Replaced(kNoaa16, "190152", "190153");
  const char kGarbage[] =
      "\x7f"
      "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\xff\xfe\r\n1 \x80\x81";
  // The size comes from the array, less its closing NUL, so that the NULs inside the text are
  // kept.
  std::string garbage(kGarbage, sizeof kGarbage - 1);
  const BadKeps cases[] = {
      {"a truncated set among good ones", std::string(kNoaa16) + cut,
       "keps.txt:6: JPSS-1: line 2 is cut short at 51 characters (a line has 69); "
       "set skipped\n"
       "OUT.DAT: 1 records from 1 sets read: 1 new, 0 updated, 0 unchanged, 0 dropped; "
       "1 sets skipped\n",
       true},
      {"a wrong checksum alone", wrongSum,
       "keps.txt:3: NOAA 16 [-]: line 2 fails its checksum (the digit is '3', the line "
       "sums to 2); set skipped\n"
       "satdat import: no element set could be read; OUT.DAT not written\n",
       false},
      {"a line 1 at the very end", jpss.substr(0, jpss.size() - 71),
       "keps.txt:2: JPSS-1: incomplete set: line 1 without line 2; set skipped\n"
       "satdat import: no element set could be read; OUT.DAT not written\n",
       false},
      {"binary garbage", garbage,
       "keps.txt: no element sets in it (read as keps text)\n"
       "satdat import: no element set could be read; OUT.DAT not written\n",
       false},
      {"an empty file", "",
       "keps.txt: no element sets in it (read as keps text)\n"
       "satdat import: no element set could be read; OUT.DAT not written\n",
       false},
  };
  for (const BadKeps& c : cases) {
    ::unlink("OUT.DAT");
    WriteFile("keps.txt", c.text);
    ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "keps.txt"});
    EXPECT_EQ(run.exitCode, c.written ? 0 : 1) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    // OUT.DAT was removed before the run, so its presence speaks for this case and not for an
    // earlier one.
    EXPECT_EQ(FileExists("OUT.DAT"), c.written) << c.what;
    if (c.written) {
      EXPECT_EQ(ReadFile("OUT.DAT").size(), 138u) << c.what;
    }
  }
  // The last case writes no database, so the input is all that may remain; a temporary file left
  // by any of the runs would show up here.
  EXPECT_EQ(Listing(), "keps.txt\n");
}

TEST_F(SatdatProgram, LeavesNoPartialOutputWhereOutCannotBeWritten) {
  WriteFile("keps.txt", kNoaa16);
  WriteFile("plain-file", "x");
  ::mkdir("folder", 0755);
  // Three ways for OUT to fail: its folder does not exist, its folder is a plain file, and OUT is
  // itself a folder. The keps are sound, so the fault lies with OUT alone.
  const struct {
    const char* out;
    const char* err;
  } cases[] = {
      {"missing/OUT.DAT",
       "satdat import: cannot write missing/OUT.DAT: cannot create a file in missing: No such "
       "file or directory\n"},
      {"plain-file/OUT.DAT",
       "satdat import: cannot write plain-file/OUT.DAT: cannot create a file in plain-file: "
       "Not a directory\n"},
      {"folder", "satdat import: cannot write folder: it is a folder\n"},
  };
  // Taken after the inputs are made, so that any name added by the three runs makes the listings
  // differ.
  std::string before = Listing();
  for (const auto& c : cases) {
    ProgramRun run = Satdat({"import", "-o", c.out, "keps.txt"});
    EXPECT_EQ(run.exitCode, 1) << c.out;
    EXPECT_EQ(run.err, c.err) << c.out;
    EXPECT_EQ(run.out, "") << c.out;
  }
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(testing_support::Listing(dir.path + "/folder"), "");
}

// An element file that is a FIFO no one writes is refused at once, not waited on.
TEST_F(SatdatProgram, RefusesAnElementFileThatIsAFifo) {
  // Opening a FIFO for reading normally blocks until some process opens it for writing, and none
  // does here.
  ASSERT_EQ(::mkfifo("FIFO.TXT", 0644), 0);
  ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "FIFO.TXT"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "satdat import: cannot read FIFO.TXT: it is not a regular file\n"
            "satdat import: no element set could be read; OUT.DAT not written\n");
  EXPECT_FALSE(FileExists("OUT.DAT"));
}

TEST_F(SatdatProgram, RefusesToMergeWithADatabaseItCannotReadWhole) {
  WriteFile("keps.txt", kNoaa16);
  // One byte more than a whole record.
  WriteFile("BAD.DAT", std::string(139, 'x'));
  const struct {
    const char* db;
    const char* err;
  } cases[] = {
      {"BAD.DAT",
       "BAD.DAT: 139 bytes are no whole number of 138-byte records\n"
       "satdat import: OUT.DAT not written\n"},
      {"NONE.DAT",
       "satdat import: cannot read NONE.DAT: No such file or directory\n"
       "satdat import: OUT.DAT not written\n"},
  };
  for (const auto& c : cases) {
    ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "--merge", c.db, "keps.txt"});
    EXPECT_EQ(run.exitCode, 1) << c.db;
    EXPECT_EQ(run.err, c.err) << c.db;
    // The keps file is sound, yet nothing is written: going on without the old database would give
    // an OUT that lacks its satellites.
    EXPECT_FALSE(FileExists("OUT.DAT")) << c.db;
  }
}

// Past the first records, which tell a database, an old record without a name or one that
// reads as no satellite is left out, and the rest merged.
TEST_F(SatdatProgram, LeavesOutAnOldRecordWithoutNameOrNoSatellite) {
  ASSERT_EQ(Satdat({"import", "-o", "OLD.DAT", kKeps}).exitCode, 0);
  std::string notSatellite = ReadFile("OLD.DAT").substr(0, 138);
  // Bytes 84 to 91 hold the mean motion as a little-endian double; 0x4039000000000000 is 25, above
  // the 17.04 that import accepts. The length 8 is given because of the NULs.
  notSatellite.replace(84, 8, std::string("\0\0\0\0\0\0\x39\x40", 8));  // 25 rev/day
  // The two defects go behind the 150 sound records and so become records 151 and 152, the numbers
  // in the messages.
  WriteFile("OLD.DAT", ReadFile("OLD.DAT") + std::string(138, '\0') + notSatellite);
  ProgramRun run = Satdat({"import", "-o", "OUT.DAT", "--merge", "OLD.DAT", kKeps});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err,
            "OLD.DAT: record 151 has no name; left out\n"
            "OLD.DAT: record 152 does not read as a satellite; left out\n"
            "OUT.DAT: 150 records from 150 sets read: 0 new, 0 updated, 150 unchanged, "
            "0 dropped\n");
  EXPECT_EQ(ReadFile("OUT.DAT").size(), 150u * 138u);
}

TEST_F(SatdatProgram, DumpShowsDefectsAndExitsWith1) {
  // Eight sound records, as many as the layout is judged by, then the defects.
  std::string database = ReadFile(kUpdaterDatabase);
  // Record 9 is all blanks and so has no name; the five bytes of "AO-10" are the start of a tenth
  // record.
  WriteFile("SATEL.DAT", database.substr(0, 8 * 138) + std::string(138, ' ') + "AO-10");
  ProgramRun run = Satdat({"dump", "SATEL.DAT"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "SATEL.DAT: read as 138-byte records (the layout of the DOS BBS, satdat and KEPSRV)\n"
            "SATEL.DAT: record 9 has no name: KEPSRV's searches end there\n"
            "SATEL.DAT: record 10 is a partial record of 5 bytes\n");
  EXPECT_NE(run.out.find("\n    9  (no name) "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n   10  (a partial record of 5 bytes)\n"), std::string::npos);
  run = Satdat({"dump", "--format=tle", "SATEL.DAT"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out.substr(0, 6), "AO-71\n");
  // Three lines for each of the eight sound records; the two defective ones add nothing to the
  // two-line output.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 8 * 3);
}

TEST_F(SatdatProgram, DumpOfKepsTextOrOmmGivenByMistakeStopsAfterItsWarning) {
  WriteFile("keps.txt", kNoaa16);
  WriteFile("sats.xml", "<?xml version=\"1.0\"?>\n<ndm>" + std::string(400, ' ') + "</ndm>\n");
  WriteFile("half.dat", ReadFile(kUpdaterDatabase).substr(0, 100));
  for (const char* file : {"keps.txt", "sats.xml", "half.dat"}) {
    for (const char* format : {"--format=table", "--format=tle", "--format=amsat"}) {
      ProgramRun run = Satdat({"dump", format, file});
      EXPECT_EQ(run.exitCode, 1) << file;
      EXPECT_EQ(run.out, "") << file << format;
      std::string name = file;
      // The first line of standard error is skipped and the rest must match whole, so no messages
      // about single records may follow the warning.
      EXPECT_EQ(run.err.substr(run.err.find('\n') + 1),
                name + ": its first records do not read as satellites in the 138-byte layout\n" +
                    name + ": nothing shown\n");
    }
  }
}

// 138-byte records widened as the 64-bit updater writes them (the values are positive, so the
// high halves stay zero).
std::string Widened(const std::string& narrow) {
  // Three values grow from 4 to 8 bytes: the revolution, the last update and the catalog number.
  // That makes 150 bytes of 138, and what follows each one moves on by 4, then 8, then 12. A
  // partial record at the end of the input is left out.
  std::string out;
  for (std::size_t at = 0; at + 138 <= narrow.size(); at += 138) {
    std::string wide(150, '\0');
    // Copies bytes from an offset in the narrow record to one in the wide record. Both pieces have
    // the same length, so the wide record stays at 150 bytes.
    auto put = [&](std::size_t to, std::size_t from, std::size_t size) {
      wide.replace(to, size, narrow.substr(at + from, size));
    };
    put(0, 0, 100);     // name to decay rate
    put(100, 100, 4);   // revolution, high half zero
    put(108, 104, 18);  // frequency, v, step
    put(126, 122, 4);   // last update
    put(134, 126, 4);   // catalog number
    put(142, 130, 8);   // element set and the words after it
    out += wide;
  }
  return out;
}

TEST_F(SatdatProgram, DumpAndMergeReadTheWideFileAsItsConversion) {
  std::string narrow = ReadFile(kUpdaterDatabase);
  WriteFile("NARROW.DAT", narrow);
  WriteFile("WIDE.DAT", Widened(narrow));
  for (const char* format : {"--format=table", "--format=tle"}) {
    ProgramRun fromNarrow = Satdat({"dump", format, "NARROW.DAT"});
    ProgramRun fromWide = Satdat({"dump", format, "WIDE.DAT"});
    EXPECT_EQ(fromWide.exitCode, 0) << fromWide.err;
    // Compared as a bool, so that a failure does not print two whole listings.
    EXPECT_TRUE(fromWide.out == fromNarrow.out) << format;
    EXPECT_EQ(fromWide.err,
              "WIDE.DAT: read as 150-byte records (the layout of the BBS's 64-bit Linux "
              "updater)\n");
  }
  WriteFile("newer.txt", Jpss1("021.25000000"));
  ProgramRun run = Satdat({"import", "-o", "FROM-WIDE.DAT", "--merge", "WIDE.DAT", "newer.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "WIDE.DAT: read as 150-byte records (the layout of the BBS's 64-bit Linux updater)");
  ASSERT_EQ(
      Satdat({"import", "-o", "FROM-NARROW.DAT", "--merge", "NARROW.DAT", "newer.txt"}).exitCode,
      0);
  // Once merged, nothing of the wide layout may remain: the output is in 138-byte records
  // whichever layout was read.
  EXPECT_TRUE(ReadFile("FROM-WIDE.DAT") == ReadFile("FROM-NARROW.DAT"));
  EXPECT_EQ(DayOf("FROM-WIDE.DAT", 43013), 21.25);
}

TEST_F(SatdatProgram, DumpWarnsFirstOfAFileThatIsNoDatabaseOfEitherLayout) {
  // 300 bytes are two whole records of 150 but no whole number of 138, and the message here also
  // points to convert-linfbb64.
  WriteFile("ODD.DAT", std::string(300, '\x7f'));
  ProgramRun run = Satdat({"dump", "ODD.DAT"});
  EXPECT_EQ(run.exitCode, 1);
  // Takes the text up to and with the second line end, so just the first two messages are
  // compared.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n', run.err.find('\n') + 1) + 1),
            "ODD.DAT: read as 138-byte records (the layout of the DOS BBS, satdat and KEPSRV)\n"
            "ODD.DAT: its first records do not read as satellites in the 138-byte layout; if "
            "the BBS's 64-bit Linux updater wrote it, try satdat convert-linfbb64\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(SatdatProgram, ConvertsTheUpdatersWideFileAndRefusesOtherFiles) {
  // The first record of the updater's database, widened as the 64-bit updater writes it.
  std::string narrow = ReadFile(kUpdaterDatabase).substr(0, 138);
  std::string wide = Widened(narrow);
  // The same record twice: the conversion goes record by record and does not join equal satellites
  // as an import would.
  WriteFile("satel150.dat", wide + wide);
  ProgramRun run = Satdat({"convert-linfbb64", "satel150.dat", "SATEL.DAT"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "SATEL.DAT: 2 records converted\n");
  EXPECT_TRUE(ReadFile("SATEL.DAT") == narrow + narrow);

  WriteFile("short.dat", wide.substr(0, 149));
  run = Satdat({"convert-linfbb64", "short.dat", "OUT.DAT"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "short.dat: 149 bytes are no whole number of 150-byte records (record 1 is cut "
            "short); OUT.DAT not written\n");
  // 150 records of 138 bytes are 20700 bytes, which is also 138 records of 150, so the size gives
  // nothing away. The values do: read as wide, the high half of the last update falls on bytes 130
  // to 133, where the narrow record has its element set number.
  run = Satdat({"convert-linfbb64", kUpdaterDatabase, "OUT.DAT"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(": record 1: its last update does not fit 32 bits"), std::string::npos)
      << run.err;
  EXPECT_FALSE(FileExists("OUT.DAT"));
}

// Wrong usage gives exit code 2, apart from the 1 of a run that failed on its data. The files
// named here do not exist, so the arguments have to be judged before any file is opened.
TEST_F(SatdatProgram, AnswersWrongArgumentsWithExitCode2) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{}, "satdat: no command given (satdat --help tells more)\n"},
      {{"export"}, "satdat: unknown command 'export' (satdat --help tells more)\n"},
      {{"import", "keps.txt"},
       "satdat import: -o OUT is missing (satdat import --help tells more)\n"},
      {{"import", "-o", "OUT"},
       "satdat import: no FILE of keps given (satdat import --help tells more)\n"},
      {{"import", "-o"},
       "satdat import: --output needs a value (satdat import --help tells more)\n"},
      {{"dump"}, "satdat dump: give exactly one DB (satdat dump --help tells more)\n"},
      {{"dump", "--format", "xml", "DB"},
       "satdat dump: unknown format 'xml' (satdat dump --help tells more)\n"},
      {{"dump", "--plain", "DB"},
       "satdat dump: --plain goes with --format amsat only (satdat dump --help tells more)\n"},
      {{"convert-linfbb64", "IN"},
       "satdat convert-linfbb64: give IN and OUT (satdat convert-linfbb64 --help tells "
       "more)\n"},
  };
  for (const auto& c : cases) {
    ProgramRun run = Satdat(c.args);
    std::string where = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(run.exitCode, 2) << where;
    EXPECT_EQ(run.err, c.err) << where;
    EXPECT_EQ(run.out, "") << where;
  }
  // Help is an answer and no error: it goes to standard output with exit code 0, for the program
  // and for each command, even where required arguments are missing.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--help"}, {"import", "--help"}, {"dump", "-h"}, {"convert-linfbb64", "--help"}}) {
    ProgramRun run = Satdat(args);
    EXPECT_EQ(run.exitCode, 0) << args[0];
    EXPECT_EQ(run.out.substr(0, 14), "usage: satdat ") << args[0];
  }
}

}  // namespace
