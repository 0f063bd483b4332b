// SPDX-License-Identifier: GPL-2.0-or-later
// A database built by satdat, answered from by the real kepsrv, and its answers read back.
#include <gtest/gtest.h>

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

using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Read twice: satdat imports it to build the database, and SourceSets reads it independently to
// know what the answers should hold.
const std::string kKeps = std::string(KEPSRV_SOURCE_DIR) + "/examples/KEPS.TXT";

struct SourceSet {
  std::string name, line1, line2;
};

// Expects nothing but groups of three lines, each line ending in CR LF. Text after the last CR LF
// is dropped, and so is an incomplete group at the end.
std::vector<SourceSet> SourceSets() {
  std::string text = ReadFile(kKeps);
  std::vector<std::string> lines;
  std::size_t at = 0, end;
  while ((end = text.find("\r\n", at)) != std::string::npos) {
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::vector<SourceSet> sets;
  for (std::size_t k = 0; k + 2 < lines.size(); k += 3) {
    sets.push_back({lines[k], lines[k + 1], lines[k + 2]});
  }
  return sets;
}

// Each test starts with a configured directory and a SATEL.DAT freshly imported from kKeps. The
// chain is source text, satdat import, kepsrv answers in MAIL.IN, and then a comparison with the
// source or a second import. A test may overwrite SATEL.DAT, since the next one builds its own.
class KepsrvRoundTrip : public testing_support::ScratchTest {
 protected:
  void SetUp() override {
    // Comes first because the relative file names below and dir.path rely on the scratch
    // directory.
    ScratchTest::SetUp();
    // The last value is the reply size limit, set to its maximum so that 50 answers fit into one
    // reply.
    WriteFile("KEPSRV.CFG", "SATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\nTEST\r\n65432\r\n");
    WriteFile("KEPSRV.HLP", "Help.\r\n");
    ProgramRun run = Satdat({"import", "-o", "SATEL.DAT", kKeps});
    // A fatal failure in SetUp keeps the test body from running, so no test works on a missing or
    // short database.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    sets_ = SourceSets();
    ASSERT_EQ(sets_.size(), 150u);
  }

  ProgramRun Satdat(const std::vector<std::string>& args) {
    return testing_support::RunProgram(SATDAT_BINARY, args, dir.path);
  }

  // kepsrv's answers to one '#' search per satellite in the given mode, all in MAIL.IN;
  // in messages of 50 searches, which keeps every reply within its size limit.
  std::string AnswerEverySatellite(const std::string& mode) {
    ::unlink("MAIL.IN");
    // 150 satellites make three messages. kepsrv adds each reply to the end of MAIL.IN, so the
    // file has to be removed before the first one and is read once after the last.
    for (std::size_t first = 0; first < sets_.size(); first += 50) {
      // The mode is repeated in each message, ahead of the searches it applies to.
      std::string message = "SP KEPSRV < N0CALL\r\nKeps\r\n" + mode + "\r\n";
      for (std::size_t k = first; k < std::min(first + 50, sets_.size()); ++k) {
        message += '#';
        message += std::to_string(Number(sets_[k].line1.substr(2, 5)));
        message += "\r\n";
      }
      WriteFile("MESSAGE.TXT", message + "/EX\r\n");
      ProgramRun run = testing_support::RunProgram(KEPSRV_BINARY, {"MESSAGE.TXT"}, dir.path);
      // EXPECT and not ASSERT, which works only in functions that return void.
      EXPECT_EQ(run.exitCode, 0);
    }
    return ReadFile("MAIL.IN");
  }

  // Skips blanks wherever they stand and takes each other character for a digit, so it must be
  // given digits and blanks only.
  static int Number(const std::string& digits) {
    int value = 0;
    for (char c : digits) value = c == ' ' ? value : value * 10 + (c - '0');
    return value;
  }

  std::vector<SourceSet> sets_;
};

// The fields that KEPSRV's two-line answer keeps: columns counted from 1, first and last.
// The decay rate's columns hold ' -.00000036' in both and ' .00034283' in the source where
// KEPSRV writes ' 0.00034283'; some sources write angles with leading zeros ('006.9204').
// So the fields are compared as numbers, which keeps every printed digit.
struct TleField {
  const char* what;
  // 1 or 2, and also the index into an answer, whose element 0 is the name.
  std::size_t line;
  std::size_t first, last;
};

// The checksum in column 69 is not listed: it sums over the whole line, including columns that the
// answer does not carry over from the source.
constexpr TleField kKeptFields[] = {
    {"catalog number", 1, 3, 7}, {"epoch", 1, 19, 32},        {"decay rate", 1, 33, 43},
    {"element set", 1, 65, 68},  {"catalog number", 2, 3, 7}, {"inclination", 2, 9, 16},
    {"raan", 2, 18, 25},         {"eccentricity", 2, 27, 33}, {"argument of perigee", 2, 35, 42},
    {"mean anomaly", 2, 44, 51}, {"mean motion", 2, 53, 63},  {"revolution", 2, 64, 68},
};

// Takes columns as the format's tables count them: Cols(line, 3, 7) is substr(2, 5). The line must
// reach at least to the column before first, or substr throws.
std::string Cols(const std::string& line, std::size_t first, std::size_t last) {
  return line.substr(first - 1, last - first + 1);
}

double Value(std::string text) {
  // from_chars accepts no leading blanks. After this, " -.00000036" reads as -3.6e-07 and
  // "006.9204" as 6.9204.
  text.erase(0, text.find_first_not_of(' '));
  // Stays when the field holds no number, so a field that is readable on one side only does not
  // match.
  double value = -999;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Answers are found in the mail by their shape and matched to the source by the catalog number's
// five columns, compared as text with their padding. Names are compared after the changes that
// storing and answering make: cut to 17 characters, upper-cased, trailing blanks removed.
TEST_F(KepsrvRoundTrip, NasaAnswersGiveBackTheSourcesElementLines) {
  std::string mail = AnswerEverySatellite("-N");
  std::map<std::string, std::vector<std::string>> answers;  // name, line 1, line 2 by catalog
  std::size_t at = 0, end;
  std::vector<std::string> lines;
  while ((end = mail.find("\r\n", at)) != std::string::npos) {
    lines.push_back(mail.substr(at, end - at));
    at = end + 2;
  }
  // Starts at 1 because the name is taken from the line before the pair.
  for (std::size_t k = 1; k + 1 < lines.size(); ++k) {
    if (lines[k].compare(0, 2, "1 ") == 0 && lines[k + 1].compare(0, 2, "2 ") == 0) {
      answers[Cols(lines[k], 3, 7)] = {lines[k - 1], lines[k], lines[k + 1]};
    }
  }
  ASSERT_EQ(answers.size(), 150u);
  for (const SourceSet& set : sets_) {
    const std::vector<std::string>& answer = answers[Cols(set.line1, 3, 7)];
    // The lookup above adds an empty entry for a number that was not answered; stopping here keeps
    // the indexing below within bounds.
    ASSERT_EQ(answer.size(), 3u) << set.name;
    std::string name = common::UpCaseStr(set.name.substr(0, 17));
    EXPECT_EQ(answer[0], name.substr(0, name.find_last_not_of(' ') + 1));
    for (const TleField& f : kKeptFields) {
      const std::string& source = f.line == 1 ? set.line1 : set.line2;
      const std::string& kepsrv = answer[f.line];
      EXPECT_EQ(Value(Cols(kepsrv, f.first, f.last)), Value(Cols(source, f.first, f.last)))
          << set.name << ": " << f.what << " in '" << kepsrv << "'";
    }
    EXPECT_EQ(answer[1].size(), 69u) << set.name;
    EXPECT_EQ(answer[2].size(), 69u) << set.name;
  }
}

// Keyed by the decoded number, so records can be matched whatever their order in the file. Of two
// records with one number the later stays, and a partial record at the end is ignored.
std::map<std::int32_t, satdb::StoredRecord> ByCatalog(const std::string& bytes) {
  std::map<std::int32_t, satdb::StoredRecord> records;
  for (std::size_t at = 0; at + satdb::kRecordSize <= bytes.size(); at += satdb::kRecordSize) {
    satdb::StoredRecord r;
    std::memcpy(r.data(), bytes.data() + at, r.size());
    records[satdb::DecodeSatRecord(r).catalogNumber] = r;
  }
  return records;
}

std::string StoredName(const satdb::StoredRecord& r) {
  // The name fills the first 17 bytes; zero bytes and blanks at its end are both taken as padding.
  std::size_t length = 17;
  while (length > 0 && r[length - 1] <= 32) --length;
  return std::string(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(length));
}

// Each answer form is imported into a database of its own, BACK.DAT, and compared with the one the
// answers came from. Nothing that the record stores may get lost in any of the three forms.
TEST_F(KepsrvRoundTrip, EveryFormOfAnswerReadsBackIntoTheSameRecords) {
  std::map<std::int32_t, satdb::StoredRecord> built = ByCatalog(ReadFile("SATEL.DAT"));
  for (const char* mode : {"-N", "-A", "-P"}) {
    WriteFile("ANSWERS.TXT", AnswerEverySatellite(mode));
    ProgramRun run = Satdat({"import", "-o", "BACK.DAT", "ANSWERS.TXT"});
    ASSERT_EQ(run.exitCode, 0) << mode << ": " << run.err;
    std::map<std::int32_t, satdb::StoredRecord> back = ByCatalog(ReadFile("BACK.DAT"));
    ASSERT_EQ(back.size(), built.size()) << mode;
    for (const auto& [catalog, record] : built) {
      const satdb::StoredRecord& answer = back[catalog];
      // The names come back as KEPSRV writes them: upper-cased, without trailing blanks.
      EXPECT_EQ(StoredName(answer), common::UpCaseStr(StoredName(record)))
          << mode << " " << catalog;
      // From byte 17 on the records must agree exactly. The name before it is compared separately,
      // because its case and padding may change.
      EXPECT_TRUE(std::equal(record.begin() + 17, record.end(), answer.begin() + 17))
          << mode << " " << catalog;
    }
  }
}

// Catalog numbers beyond five digits, stored whole: found, written whole in the AMSAT report
// and the list, in the Alpha-5 form up to 339999, and with the fixed line beyond it.
TEST_F(KepsrvRoundTrip, AnswersCatalogNumbersOf100000AndMore) {
  std::string database = ReadFile("SATEL.DAT");
  std::string renumbered;
  for (std::int32_t number : {123456, 400000}) {
    satdb::StoredRecord record;
    // The size of renumbered is 0 and then one record, so it also serves as the offset of the next
    // record to copy: the database's first two records get the new numbers.
    std::memcpy(record.data(), database.data() + renumbered.size(), record.size());
    // The catalog number is stored as four bytes from byte 126.
    satdb::StoreU32(record.data() + 126, static_cast<std::uint32_t>(number));
    renumbered.append(record.begin(), record.end());
  }
  WriteFile("SATEL.DAT", renumbered);
  std::string first = satdb::DecodeSatRecord(ByCatalog(renumbered)[123456]).name;
  std::string second = satdb::DecodeSatRecord(ByCatalog(renumbered)[400000]).name;
  // The searches before -N are answered as AMSAT reports, the default form, and the same two after
  // it in the two-line form; '*' asks for the list.
  WriteFile("MESSAGE.TXT",
            "SP KEPSRV < N0CALL\r\nKeps\r\n#123456\r\n#400000\r\n-N\r\n#123456\r\n#400000\r\n"
            "*\r\n/EX\r\n");
  ASSERT_EQ(testing_support::RunProgram(KEPSRV_BINARY, {"MESSAGE.TXT"}, dir.path).exitCode, 0);
  std::string mail = ReadFile("MAIL.IN");
  EXPECT_NE(mail.find("Satellite: " + first + "\r\nCatalog number:  123456\r\n"),
            std::string::npos);
  EXPECT_NE(mail.find("Satellite: " + second + "\r\nCatalog number:  400000\r\n"),
            std::string::npos);
  // In the Alpha-5 form a letter stands for the first two digits, with A for 10. So 12 becomes C,
  // and 123456 is written C3456.
  EXPECT_NE(mail.find("\r\n" + first + "\r\n1 C3456U "), std::string::npos);
  EXPECT_NE(mail.find("\r\n2 C3456 "), std::string::npos);
  // The letters end at Z for 33, so 400000 has no such form and the reply explains this in place
  // of the element lines.
  EXPECT_NE(mail.find("\r\n\r\n" + second +
                      ": catalog number 400000 does not fit the two-line format; send -A for\r\n"
                      "these elements.\r\n"),
            std::string::npos)
      << mail;
  EXPECT_NE(mail.find("    1:  123456 "), std::string::npos);
  EXPECT_NE(mail.find("    2:  400000 "), std::string::npos);
  // Both numbers must be found in both modes; a single failed search would leave these words in
  // the mail.
  EXPECT_EQ(mail.find("not found"), std::string::npos);
}

}  // namespace
