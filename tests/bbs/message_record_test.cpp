// SPDX-License-Identifier: GPL-2.0-or-later
// The record of a message being written: its form, and which file ends it cuts.
#include "bbs/message_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "bbs/reply_writer.h"
#include "support/logged_test.h"

namespace {

using bbs::MessageRecord;
using testing_support::ReadFile;
using testing_support::WriteFile;

const std::string kHead = "SP N0ABC < KEPSRV\r\nRe: Keps please\r\n\r\nKEPSRV Satellite Enquiry S";
const std::string kBefore = "\r\nBest wishes at N0BBS\r\n/EX\r\n#\r\n";

TEST(MessageRecord, ReadsBackOnlyItsOwnForm) {
  ASSERT_EQ(kHead.size(), bbs::kHeadBytes);
  ASSERT_EQ(kBefore.size(), bbs::kBeforeBytes);
  MessageRecord read;
  MessageRecord record{2049, 1234567, 100, 4000, kHead, kBefore};
  ASSERT_TRUE(bbs::ParseRecord(bbs::RecordText(record), read));
  EXPECT_EQ(bbs::RecordText(read), bbs::RecordText(record));
  EXPECT_EQ(read.head, kHead);
  EXPECT_EQ(read.before, kBefore);
  // A short message at the start of a file: the whole message, and no bytes before it.
  ASSERT_TRUE(bbs::ParseRecord(bbs::RecordText(MessageRecord{1, 2, 0, 3, "A\r\n", ""}), read));
  EXPECT_EQ(bbs::RecordText(read), "1 2 0 3 410d0a -\n");
  // What a run killed while writing its record leaves, and what no run writes.
  for (const char* text :
       {"", "1 2 0 3 410d0a -", "1 2 0 3 410d0a", "1 2 0 3 -\n", "1 2 0 3 410d0a -\nX",
        "1  2 0 3 410d0a -\n", "-1 2 0 3 410d0a -\n", "1 2 0 3 410D0A -\n", "1 2 0 3 410d0 -\n",
        "1 2 0 3 410d0a0a -\n", "1 2 0 4 410d0a -\n", "1 2 1 3 410d0a -\n", "1 2 1 3 410d0a 4141\n",
        "99999999999999999999 2 0 3 410d0a -\n"}) {
    EXPECT_FALSE(bbs::ParseRecord(text, read)) << text;
  }
}

TEST(MessageRecord, CutsOnlyWhatTheRunBeganToWriteThere) {
  MessageRecord record{7, 42, 1000, 500, kHead, kBefore};
  const std::string other = "SP N0XYZ < N0DEF\r\nA message of another program\r\n";
  struct {
    unsigned long long device, inode, size;
    std::string written, preceding;
    unsigned long long cut;
  } cases[] = {
      {7, 42, 1001, "S", kBefore, 1},  // killed in its first byte
      {7, 42, 1250, kHead, kBefore, 250},
      {7, 42, 1499, kHead, kBefore, 499},
      {7, 42, 1000, "", kBefore, 0},     // killed before the first byte
      {7, 42, 1500, kHead, kBefore, 0},  // written whole, killed before the record went
      {7, 42, 1600, kHead, kBefore, 0},  // more was appended after it
      {7, 42, 900, "", "", 0},           // the file was cut or imported meanwhile
      {7, 43, 1250, kHead, kBefore, 0},  // another file now
      {8, 42, 1250, kHead, kBefore, 0},
      {7, 42, 1250, other, kBefore, 0},  // another program's message where it began
      {7, 42, 1001, "X", kBefore, 0},
      {7, 42, 1250, kHead, other.substr(0, 32), 0},  // a new file under the freed inode
  };
  for (const auto& c : cases) {
    platform::FileIdentity file{c.device, c.inode, c.size};
    EXPECT_EQ(bbs::UnfinishedBytes(record, file, c.written, c.preceding), c.cut)
        << c.device << " " << c.inode << " " << c.size << " " << c.written;
  }
}

// Files in a scratch folder, and records of them as a run writes them.
class CutUnfinishedTest : public testing_support::LoggedTest {
 protected:
  // The record of a run about to append message to MAIL.IN as it holds text now.
  static std::string RecordOf(const platform::FileIdentity& identity, const std::string& text,
                              const std::string& message) {
    std::size_t before = std::min(text.size(), bbs::kBeforeBytes);
    return bbs::RecordText(MessageRecord{identity.device, identity.inode, text.size(),
                                         message.size(), message.substr(0, bbs::kHeadBytes),
                                         text.substr(text.size() - before)});
  }

  platform::TextAppender file;
  platform::FileIdentity identity;

  void Open(const std::string& text) {
    WriteFile("MAIL.IN", text);
    ASSERT_EQ(platform::OpenForAppend(file, "MAIL.IN"), platform::AppendOpen::opened);
    ASSERT_TRUE(platform::IdentifyAppender(file, identity));
  }
};

const std::string kWhole = "SP N0XYZ < KEPSRV\r\nRe: Keps\r\nwhole\r\n/EX\r\n#\r\n";
const std::string kList = "SP N0ABC < KEPSRV\r\nKEPSRV Satellite List: Part 1\r\n" +
                          std::string(200, 'r') + "\r\n/EX\r\n#\r\n";

TEST_F(CutUnfinishedTest, CutsTheImportFileBackAndRemovesEveryRecord) {
  Open(kWhole + kList.substr(0, 100));
  WriteFile("KEPSRV.MSG.11", RecordOf(identity, kWhole, kList));  // killed in the middle
  WriteFile("KEPSRV.MSG.12", RecordOf(identity, "", kWhole));     // written whole
  WriteFile("KEPSRV.MSG.13", RecordOf(identity, kWhole, kList).substr(0, 5));  // half a record
  WriteFile("KEPSRV.MSG.old", RecordOf(identity, kWhole, kList));  // not a record: left alone
  bbs::Repair repair = bbs::CutUnfinishedMessages(file, identity);
  EXPECT_EQ(repair.cut, 100u);
  EXPECT_TRUE(repair.stuck.empty());
  EXPECT_EQ(identity.size, kWhole.size());
  platform::CloseAppender(file);
  EXPECT_EQ(ReadFile("MAIL.IN"), kWhole);
  for (const char* name : {"KEPSRV.MSG.11", "KEPSRV.MSG.12", "KEPSRV.MSG.13"}) {
    EXPECT_NE(::access(name, F_OK), 0) << name;
  }
  EXPECT_EQ(::access("KEPSRV.MSG.old", F_OK), 0);
}

// What FBB does between runs: the import file removed once imported, and its inode number
// given to the next new file, which another program writes.
TEST_F(CutUnfinishedTest, ANewFileUnderTheOldNumbersIsLeftAlone) {
  const std::string other = "SP N0DEF < N0XYZ\r\nFrom another program\r\nText\r\n/EX\r\n";
  for (const std::string& before : {std::string(), kWhole}) {
    Open(before + kList.substr(0, 90));
    std::string record = RecordOf(identity, before, kList);
    platform::CloseAppender(file);
    Open(other + other);  // the same inode, as if it had been given again
    WriteFile("KEPSRV.MSG.21", record);
    EXPECT_EQ(bbs::CutUnfinishedMessages(file, identity).cut, 0u);
    platform::CloseAppender(file);
    EXPECT_EQ(ReadFile("MAIL.IN"), other + other);
    EXPECT_NE(::access("KEPSRV.MSG.21", F_OK), 0);
  }
}

TEST_F(CutUnfinishedTest, ARecordThatCannotBeRemovedIsNeverActedOnTwice) {
  Open(kWhole + kList.substr(0, 50));
  ASSERT_EQ(::mkdir("KEPSRV.MSG.31", 0777), 0);  // neither removed nor emptied
  bbs::Repair repair = bbs::CutUnfinishedMessages(file, identity);
  ASSERT_EQ(repair.stuck.size(), 1u);
  EXPECT_EQ(repair.stuck[0].name, "KEPSRV.MSG.31");
  EXPECT_FALSE(repair.stuck[0].emptied);
  platform::CloseAppender(file);
}

TEST_F(CutUnfinishedTest, ASentMessageFollowsTheWholeTextAndLeavesNoRecord) {
  WriteFile("MAIL.IN", kWhole + kList.substr(0, 30));
  bbs::ReplyWriter writer;
  ASSERT_EQ(platform::OpenForAppend(writer.file, "MAIL.IN"), platform::AppendOpen::opened);
  ASSERT_TRUE(platform::IdentifyAppender(writer.file, identity));
  WriteFile("KEPSRV.MSG.1", RecordOf(identity, kWhole, kList));
  writer.message = "SP N0XYZ < KEPSRV\r\n/EX\r\n";
  bbs::Sent sent = bbs::SendMessage(writer);
  platform::CloseAppender(writer.file);
  EXPECT_TRUE(sent.written);
  EXPECT_EQ(sent.unfinishedCut, 30u);
  EXPECT_EQ(ReadFile("MAIL.IN"), kWhole + "SP N0XYZ < KEPSRV\r\n/EX\r\n");
  EXPECT_NE(::access("KEPSRV.MSG.1", F_OK), 0);
  EXPECT_EQ(::access(("KEPSRV.MSG." + std::to_string(::getpid())).c_str(), F_OK), -1);
}

// Another program's text that does not end its last line would take the message's first
// line into that one.
TEST_F(CutUnfinishedTest, AMessageBeginsOnALineOfItsOwn) {
  for (const char* text : {"text without a line end", "text\r", "\x1Atext"}) {
    bbs::ReplyWriter writer;
    WriteFile("MAIL.IN", text);
    ASSERT_EQ(platform::OpenForAppend(writer.file, "MAIL.IN"), platform::AppendOpen::opened);
    writer.message = "SP N0XYZ < KEPSRV\r\n";
    ASSERT_TRUE(bbs::SendMessage(writer).written);
    writer.message = "second\r\n";
    ASSERT_TRUE(bbs::SendMessage(writer).written);
    platform::CloseAppender(writer.file);
    EXPECT_EQ(ReadFile("MAIL.IN"), std::string(text) + "\r\nSP N0XYZ < KEPSRV\r\nsecond\r\n");
  }
}

// Between two messages of one run, another run may be killed in the middle of its own: the
// second message must not follow the cut text, while a file as the first left it needs no look.
TEST_F(CutUnfinishedTest, ALaterMessageOfTheRunCutsWhatAnotherRunLeftMeanwhile) {
  WriteFile("MAIL.IN", "");
  bbs::ReplyWriter writer;
  ASSERT_EQ(platform::OpenForAppend(writer.file, "MAIL.IN"), platform::AppendOpen::opened);
  ASSERT_TRUE(platform::IdentifyAppender(writer.file, identity));
  writer.message = "first\r\n";
  ASSERT_TRUE(bbs::SendMessage(writer).written);
  // A message never begun: the file is as the run left it.
  WriteFile("KEPSRV.MSG.1", RecordOf(identity, "first\r\n", kList));
  writer.message = "second\r\n";
  EXPECT_EQ(bbs::SendMessage(writer).unfinishedCut, 0u);
  std::string sentSoFar = ReadFile("MAIL.IN");
  WriteFile("MAIL.IN", sentSoFar + kList.substr(0, 5));  // another run, killed mid-message
  WriteFile("KEPSRV.MSG.2", RecordOf(identity, sentSoFar, kList));
  writer.message = "third\r\n";
  EXPECT_EQ(bbs::SendMessage(writer).unfinishedCut, 5u);
  platform::CloseAppender(writer.file);
  EXPECT_EQ(ReadFile("MAIL.IN"), "first\r\nsecond\r\nthird\r\n");
  EXPECT_NE(::access("KEPSRV.MSG.1", F_OK), 0);
  EXPECT_NE(::access("KEPSRV.MSG.2", F_OK), 0);
}

}  // namespace
