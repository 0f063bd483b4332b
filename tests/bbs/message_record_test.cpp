// SPDX-License-Identifier: GPL-2.0-or-later
// The record of a message being written: its form, and which file ends it cuts.
#include "bbs/message_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "bbs/reply_writer.h"
#include "support/logged_test.h"

namespace {

using bbs::MessageRecord;
using testing_support::ReadFile;
using testing_support::WriteFile;

TEST(MessageRecord, ReadsBackOnlyItsOwnForm) {
  MessageRecord record{2049, 1234567, 100, 4000};
  MessageRecord read;
  ASSERT_TRUE(bbs::ParseRecord(bbs::RecordText(record), read));
  EXPECT_EQ(bbs::RecordText(read), "2049 1234567 100 4000\n");
  // What a run killed while writing its record leaves, and what no run writes.
  for (const char* text : {"", "2049 1234567 100 40", "2049 1234567 100", "2049 1234567 100 \n",
                           "2049  1234567 100 4000\n", "2049 1234567 100 4000\nX", "-1 1 1 1\n",
                           "a b c d\n", "99999999999999999999 1 1 1\n"}) {
    EXPECT_FALSE(bbs::ParseRecord(text, read)) << text;
  }
}

TEST(MessageRecord, CutsOnlyAMessageBegunAndNotEnded) {
  MessageRecord record{7, 42, 1000, 500};
  struct {
    unsigned long long device, inode, size, cut;
  } cases[] = {
      {7, 42, 1001, 1},   {7, 42, 1250, 250},
      {7, 42, 1499, 499}, {7, 42, 1000, 0},  // killed before the first byte
      {7, 42, 1500, 0},                      // written whole, killed before the record went
      {7, 42, 1600, 0},                      // more was appended after it
      {7, 42, 900, 0},                       // the file was cut or imported meanwhile
      {7, 43, 1250, 0},                      // another file now
      {8, 42, 1250, 0},
  };
  for (const auto& c : cases) {
    platform::FileIdentity file{c.device, c.inode, c.size};
    EXPECT_EQ(bbs::UnfinishedBytes(record, file), c.cut)
        << c.device << " " << c.inode << " " << c.size;
  }
}

class CutUnfinishedTest : public testing_support::LoggedTest {};

TEST_F(CutUnfinishedTest, CutsTheImportFileBackAndRemovesEveryRecord) {
  WriteFile("MAIL.IN", "whole\r\ncut mess");
  platform::TextAppender file;
  ASSERT_EQ(platform::OpenForAppend(file, "MAIL.IN"), platform::AppendOpen::opened);
  platform::FileIdentity identity;
  ASSERT_TRUE(platform::IdentifyAppender(file, identity));
  auto record = [&](unsigned long long start, unsigned long long length) {
    return bbs::RecordText(MessageRecord{identity.device, identity.inode, start, length});
  };
  WriteFile("KEPSRV.MSG.11", record(7, 100));              // killed in the middle
  WriteFile("KEPSRV.MSG.12", record(0, 7));                // written whole
  WriteFile("KEPSRV.MSG.13", record(7, 10).substr(0, 5));  // killed writing its record
  WriteFile("KEPSRV.MSG.old", record(0, 100));             // not a record: left alone
  EXPECT_EQ(bbs::CutUnfinishedMessages(file, identity), 8u);
  EXPECT_EQ(identity.size, 7u);
  platform::CloseAppender(file);
  EXPECT_EQ(ReadFile("MAIL.IN"), "whole\r\n");
  for (const char* name : {"KEPSRV.MSG.11", "KEPSRV.MSG.12", "KEPSRV.MSG.13"}) {
    EXPECT_NE(::access(name, F_OK), 0) << name;
  }
  EXPECT_EQ(::access("KEPSRV.MSG.old", F_OK), 0);
}

TEST_F(CutUnfinishedTest, ASentMessageFollowsTheWholeTextAndLeavesNoRecord) {
  WriteFile("MAIL.IN", "whole\r\nSP N0ABC < KEPSRV\r\ncut");
  bbs::ReplyWriter writer;
  ASSERT_EQ(platform::OpenForAppend(writer.file, "MAIL.IN"), platform::AppendOpen::opened);
  platform::FileIdentity identity;
  ASSERT_TRUE(platform::IdentifyAppender(writer.file, identity));
  WriteFile("KEPSRV.MSG.1",
            bbs::RecordText(MessageRecord{identity.device, identity.inode, 7, 1000}));
  writer.message = "SP N0XYZ < KEPSRV\r\n/EX\r\n";
  bbs::Sent sent = bbs::SendMessage(writer);
  platform::CloseAppender(writer.file);
  EXPECT_TRUE(sent.written);
  EXPECT_EQ(sent.unfinishedCut, 22u);
  EXPECT_EQ(ReadFile("MAIL.IN"), "whole\r\nSP N0XYZ < KEPSRV\r\n/EX\r\n");
  EXPECT_NE(::access("KEPSRV.MSG.1", F_OK), 0);
  EXPECT_EQ(::access(("KEPSRV.MSG." + std::to_string(::getpid())).c_str(), F_OK), -1);
}

// Between two messages of one run, another run may be killed in the middle of its own: the
// second message must not follow the cut text, while a file as the first left it needs no look.
TEST_F(CutUnfinishedTest, ALaterMessageOfTheRunCutsWhatAnotherRunLeftMeanwhile) {
  WriteFile("MAIL.IN", "");
  bbs::ReplyWriter writer;
  ASSERT_EQ(platform::OpenForAppend(writer.file, "MAIL.IN"), platform::AppendOpen::opened);
  platform::FileIdentity identity;
  ASSERT_TRUE(platform::IdentifyAppender(writer.file, identity));
  writer.message = "first\r\n";
  ASSERT_TRUE(bbs::SendMessage(writer).written);
  std::string stale = bbs::RecordText(MessageRecord{identity.device, identity.inode, 7, 5});
  WriteFile("KEPSRV.MSG.1", stale);  // a message never begun: the file is as the run left it
  writer.message = "second\r\n";
  EXPECT_EQ(bbs::SendMessage(writer).unfinishedCut, 0u);
  WriteFile("MAIL.IN", ReadFile("MAIL.IN") + "cut m");  // another run, killed mid-message
  WriteFile("KEPSRV.MSG.2",
            bbs::RecordText(MessageRecord{identity.device, identity.inode, 15, 100}));
  writer.message = "third\r\n";
  EXPECT_EQ(bbs::SendMessage(writer).unfinishedCut, 5u);
  platform::CloseAppender(writer.file);
  EXPECT_EQ(ReadFile("MAIL.IN"), "first\r\nsecond\r\nthird\r\n");
  EXPECT_NE(::access("KEPSRV.MSG.1", F_OK), 0);
  EXPECT_NE(::access("KEPSRV.MSG.2", F_OK), 0);
}

}  // namespace
