// SPDX-License-Identifier: GPL-2.0-or-later
// The follow-up messages: list rows dated in their real year, and the log lines that claim a
// message only once it is whole in the import file.
#include "server/follow_ups.h"

#include <gtest/gtest.h>

#include <string>

#include "support/logged_test.h"
#include "support/test_switches.h"
#include "support/wide_record.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// A row straight from the stored record, in either layout: the epoch in its real year, the
// name as the server reads it (upper-cased, its trailing blanks and NULs gone, a control
// byte a blank), wider numbers widening their columns; and the import file's line rules
// leave every row as it is.
TEST(ListRow, IsWrittenFromTheStoredRecordAsTheImportFileHoldsIt) {
  const struct {
    std::uint32_t tally;
    const char* name;
    std::int32_t catalog;
    std::uint16_t stored;
    double day;
    const char* row;
  } cases[] = {
      {7, "AO-10", 14129, 18, 20.5, "    7:   14129 20 Jan 2018 12:00:00z AO-10"},
      {7, "AO-10", 14129, 0, 60.0, "    7:   14129 29 Feb 2000 00:00:00z AO-10"},
      {7, "AO-10", 14129, 57, 4.5, "    7:   14129 04 Jan 1957 12:00:00z AO-10"},
      {7, "AO-10", 14129, 1999, 1.0, "    7:   14129 01 Jan 1999 00:00:00z AO-10"},
      {123456, "iss\x1b(zarya) ", -2147483647 - 1, 18, 365.9999999,
       "123456: -2147483648 31 Dec 2018 24:00:00z ISS (ZARYA)"},
  };
  for (const auto& c : cases) {
    satdb::SatRecord r;
    r.name = c.name;
    r.catalogNumber = c.catalog;
    r.epochYear = c.stored;
    r.epochDay = c.day;
    const satdb::StoredRecord narrow = satdb::EncodeSatRecord(r);
    const std::string wide = testing_support::WideRecord(r);
    for (const std::uint8_t* stored :
         {narrow.data(), reinterpret_cast<const std::uint8_t*>(wide.data())}) {
      const satdb::RecordLayout& layout =
          stored == narrow.data() ? satdb::kDosLayout : satdb::kLinux64Layout;
      std::string rows = "before\r\n";
      const std::size_t nameLength = server::AppendListRow(rows, c.tally, layout, stored);
      EXPECT_EQ(rows, std::string("before\r\n") + c.row + "\r\n") << layout.name;
      EXPECT_EQ(nameLength, satdb::DecodeSatRecord(narrow).name.size());
      EXPECT_EQ(bbs::SafeImportLine(c.row, bbs::LineRole::body), c.row);
    }
  }
}

class FollowUpsTest : public testing_support::LoggedTest {
 protected:
  void TearDown() override {
    // Reset first, so that neither the base class nor the next test meets a forced failure.
    testing_support::FailWriteAfter(-1);
    testing_support::FailCutBack(false);
    LoggedTest::TearDown();
  }

  // A database of n records named S1, S2, ... opened from the scratch folder.
  satdb::Database Database(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
      satdb::SatRecord r;
      r.name = "S" + std::to_string(i);
      r.epochYear = 18;
      r.epochDay = 1.0;
      r.catalogNumber = i;
      satdb::StoredRecord stored = satdb::EncodeSatRecord(r);
      bytes.append(reinterpret_cast<const char*>(stored.data()), stored.size());
    }
    WriteFile("SATEL.DAT", bytes);
    satdb::Database db;
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(satdb::LoadDatabase("SATEL.DAT", db));
    return db;
  }

  bbs::ReplyWriter OpenImport() {
    bbs::ReplyWriter reply;
    EXPECT_NE(platform::OpenForAppend(reply.file, "MAIL.IN"), platform::AppendOpen::failed);
    return reply;
  }

  const std::string header = "SP N0ABC < N0BBS", callsign = "N0BBS", import = "MAIL.IN";
  // Declared after the strings it is built from, since members are initialised in order of
  // declaration.
  server::Addressing to{header, callsign, import};
};

TEST_F(FollowUpsTest, TheListIsLoggedAsSentOnlyOnceItsLastPartIsWritten) {
  satdb::Database db = Database(3);
  server::RunState state;
  state.maxReplySize = 0;  // one row a part: three messages
  common::RunLog log = OpenLog();
  bbs::ReplyWriter reply = OpenImport();
  EXPECT_TRUE(server::SendSatelliteList(db, reply, to, state, log));
  EXPECT_EQ(TakeLog(log), std::string(kStamp) + "Satellite list sent.\r\n" + kStamp +
                              "3 satellites in 3 parts required.\r\n");

  // The import file stays open, so this second list follows a complete first one in MAIL.IN.
  log = OpenLog();
  testing_support::FailWriteAfter(1);  // the second part fails: the list ends there
  EXPECT_FALSE(server::SendSatelliteList(db, reply, to, state, log));
  EXPECT_EQ(TakeLog(log), std::string(kStamp) + "ERROR: Can't write to target file MAIL.IN\r\n");
  platform::CloseAppender(reply.file);
  std::string mail = ReadFile("MAIL.IN");
  // The search starts at the second list's "Part 1"; from the top it would find the first list's
  // "Part 2".
  EXPECT_EQ(mail.find("Part 2", mail.rfind("Part 1")), std::string::npos);
}

TEST_F(FollowUpsTest, AFailedCutBackIsLoggedAfterTheFailedWrite) {
  WriteFile("HELP", "Send =NAME or #NUMBER.\r\n");
  common::RunLog log = OpenLog();
  bbs::ReplyWriter reply = OpenImport();
  for (bool cutBackFails : {false, true}) {
    platform::TextReader help;
    ASSERT_TRUE(platform::OpenTextReader(help, "HELP"));
    // Set again in each round: with 0 the very first write fails, where 1 lets one through.
    testing_support::FailWriteAfter(0);
    testing_support::FailCutBack(cutBackFails);
    EXPECT_FALSE(server::SendHelp(help, reply, to, log));
    platform::CloseTextReader(help);
    // the held error line is written first, so the failure meets MAIL.IN
    if (!cutBackFails) common::FlushLog(log);
  }
  platform::CloseAppender(reply.file);
  // The first round gives one line and the second gives two.
  EXPECT_EQ(TakeLog(log), std::string(kStamp) + "ERROR: Can't write to target file MAIL.IN\r\n" +
                              kStamp + "ERROR: Can't write to target file MAIL.IN\r\n" + kStamp +
                              "ERROR: Can't cut back target file MAIL.IN\r\n");
}

}  // namespace
