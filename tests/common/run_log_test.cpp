// SPDX-License-Identifier: GPL-2.0-or-later
// The run log: lines held in memory, appended whole before a message and when the run ends.
#include "common/run_log.h"

#include <gtest/gtest.h>

#include <string>

#include "bbs/reply_writer.h"
#include "server/follow_ups.h"
#include "support/logged_test.h"

namespace {

using testing_support::ReadFile;

class RunLogTest : public testing_support::LoggedTest {};

TEST_F(RunLogTest, LinesReachTheFileOnlyWhenFlushedAndThenWhole) {
  common::RunLog log = OpenLog();
  common::LogEmptyLine(log);
  common::LogLine(log, {"Search for ", "AO-10"});
  EXPECT_EQ(ReadFile(kLogFile), "");
  common::FlushLog(log);
  common::LogLine(log, {"End of message."});
  EXPECT_EQ(ReadFile(kLogFile), std::string("\r\n") + kStamp + "Search for AO-10\r\n");
  EXPECT_EQ(TakeLog(log),
            std::string("\r\n") + kStamp + "Search for AO-10\r\n" + kStamp + "End of message.\r\n");
}

// A message of a million lines must not hold its whole log in memory: whole lines go to the
// file once 64 KiB of them are held.
TEST_F(RunLogTest, ManyLinesAreWrittenInWholeLinesAsTheyGrow) {
  common::RunLog log = OpenLog();
  const std::string line = std::string(kStamp) + "Unknown command: \"\"\r\n";
  std::size_t count = 0;
  while (ReadFile(kLogFile).empty()) {
    common::LogLine(log, {"Unknown command: \"", "", "\""});
    ++count;
    ASSERT_LT(count, 10000u);
  }
  std::string written = ReadFile(kLogFile);
  EXPECT_GE(written.size(), 65536u);
  EXPECT_LT(written.size(), 65536u + line.size());
  EXPECT_EQ(written.size() % line.size(), 0u);
  EXPECT_EQ(TakeLog(log).size(), count * line.size());
}

// What the log held before a message is in the file by the time the message is.
TEST_F(RunLogTest, IsFlushedBeforeEachMessageIsSent) {
  common::RunLog log = OpenLog();
  bbs::ReplyWriter reply;
  ASSERT_EQ(platform::OpenForAppend(reply.file, "MAIL.IN"), platform::AppendOpen::created);
  common::LogLine(log, {"End of message."});
  bbs::WriteLine(reply, "SP N0CALL < N0BBS");
  std::string header = "SP N0CALL < N0BBS", callsign = "N0BBS", import = "MAIL.IN";
  EXPECT_TRUE(server::SendWhole(reply, {header, callsign, import}, log));
  EXPECT_EQ(ReadFile(kLogFile), std::string(kStamp) + "End of message.\r\n");
  EXPECT_EQ(ReadFile("MAIL.IN"), "SP N0CALL < N0BBS\r\n");
  platform::CloseAppender(reply.file);
  TakeLog(log);
}

}  // namespace
