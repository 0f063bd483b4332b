// SPDX-License-Identifier: GPL-2.0-or-later
// The record of a message being written: its form, and which file ends it cuts.
#include "bbs/message_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

TEST(MessageRecord, CutsOnlyTheStretchOfAMessageNeverWrittenWhole) {
  MessageRecord record{7, 42, 1000, 500, kHead, kBefore};
  const std::string other = "SP N0XYZ < N0DEF\r\nA message of another program\r\n";
  // The stretch's first bytes when written bytes of it are message text, the rest NULs.
  auto head = [](std::size_t written) {
    return kHead.substr(0, std::min(written, kHead.size())) +
           std::string(kHead.size() - std::min(written, kHead.size()), '\0');
  };
  struct {
    unsigned long long device, inode, size;
    std::string stretchHead;
    unsigned long long written;
    std::string preceding;
    unsigned long long cut;
  } cases[] = {
      {7, 42, 1500, head(0), 0, kBefore, 500},  // killed before the first byte
      {7, 42, 1500, head(1), 1, kBefore, 500},
      {7, 42, 1500, head(250), 250, kBefore, 500},
      {7, 42, 1500, head(499), 499, kBefore, 500},
      {7, 42, 1575, head(30), 30, kBefore, 500},  // another program appended after the stretch
      {7, 42, 1500, head(500), 500, kBefore, 0},  // written whole, killed before the record went
      {7, 42, 9999, head(500), 500, kBefore, 0},
      {7, 42, 1499, head(250), 250, kBefore, 0},  // no stretch of its length: never made
      {7, 42, 1000, "", 0, kBefore, 0},
      {7, 42, 900, "", 0, "", 0},                 // the file was cut or imported meanwhile
      {7, 43, 1500, head(250), 250, kBefore, 0},  // another file now
      {8, 42, 1500, head(250), 250, kBefore, 0},
      {7, 42, 1500, other, 250, kBefore, 0},  // another program's text where it began
      {7, 42, 1500, "X" + head(1).substr(1), 1, kBefore, 0},
      {7, 42, 1500, head(250), 250, other.substr(0, 32), 0},  // a new file under the freed inode
  };
  for (const auto& c : cases) {
    platform::FileIdentity file{c.device, c.inode, c.size};
    EXPECT_EQ(bbs::UnfinishedBytes(record, file, c.stretchHead, c.written, c.preceding), c.cut)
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

  // A record file as a run leaves it: this user's, mode 0600.
  static void WriteRecord(const std::string& name, const std::string& text) {
    WriteFile(name, text);
    ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
  }

  // What a run killed after written bytes of message leaves in its stretch.
  static std::string Killed(const std::string& message, std::size_t written) {
    return message.substr(0, written) + std::string(message.size() - written, '\0');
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
const std::string kVic = "SP N0VIC < N0DEF\r\nFrom another program\r\nA whole message.\r\n/EX\r\n";

TEST_F(CutUnfinishedTest, CutsTheImportFileBackAndRemovesEveryRecord) {
  Open(kWhole + Killed(kList, 100));
  WriteRecord("KEPSRV.MSG.11", RecordOf(identity, kWhole, kList));  // killed in the middle
  WriteRecord("KEPSRV.MSG.12", RecordOf(identity, "", kWhole));     // written whole
  WriteRecord("KEPSRV.MSG.13", RecordOf(identity, kWhole, kList).substr(0, 5));  // half a record
  WriteRecord("KEPSRV.MSG.old", RecordOf(identity, kWhole, kList));  // not a record: left alone
  bbs::Repair repair = bbs::CutUnfinishedMessages(file, identity);
  EXPECT_EQ(repair.cut, kList.size());
  EXPECT_TRUE(repair.stuck.empty());
  EXPECT_EQ(identity.size, kWhole.size());
  platform::CloseAppender(file);
  EXPECT_EQ(ReadFile("MAIL.IN"), kWhole);
  for (const char* name : {"KEPSRV.MSG.11", "KEPSRV.MSG.12", "KEPSRV.MSG.13"}) {
    EXPECT_NE(::access(name, F_OK), 0) << name;
  }
  EXPECT_EQ(::access("KEPSRV.MSG.old", F_OK), 0);
}

// Another program that takes no lock appended a whole message after the run was killed: its
// bytes are kept whole where the unfinished message began, however they begin.
TEST_F(CutUnfinishedTest, KeepsWhatAnotherProgramAppendedAfterTheStretch) {
  for (std::size_t written : {std::size_t{0}, std::size_t{1}, std::size_t{100}, kList.size() - 1}) {
    for (const std::string& after : {kVic, kList.substr(written) + kVic, std::string("\0x", 2)}) {
      Open(kWhole + Killed(kList, written) + after);
      WriteRecord("KEPSRV.MSG.14", RecordOf(identity, kWhole, kList));
      EXPECT_EQ(bbs::CutUnfinishedMessages(file, identity).cut, kList.size());
      EXPECT_EQ(identity.size, kWhole.size() + after.size());
      platform::CloseAppender(file);
      EXPECT_EQ(ReadFile("MAIL.IN"), kWhole + after) << written;
    }
  }
}

// What FBB does between runs: the import file removed once imported, and its inode number
// given to the next new file, which another program writes.
TEST_F(CutUnfinishedTest, ANewFileUnderTheOldNumbersIsLeftAlone) {
  const std::string other = "SP N0DEF < N0XYZ\r\nFrom another program\r\nText\r\n/EX\r\n";
  for (const std::string& before : {std::string(), kWhole}) {
    for (int copies : {2, 20}) {  // shorter than the stretch's end, and longer
      Open(before + Killed(kList, 90));
      std::string record = RecordOf(identity, before, kList);
      platform::CloseAppender(file);
      std::string text;
      for (int i = 0; i < copies; ++i) text += other;
      Open(text);  // the same inode, as if it had been given again
      WriteRecord("KEPSRV.MSG.21", record);
      EXPECT_EQ(bbs::CutUnfinishedMessages(file, identity).cut, 0u);
      platform::CloseAppender(file);
      EXPECT_EQ(ReadFile("MAIL.IN"), text);
      EXPECT_NE(::access("KEPSRV.MSG.21", F_OK), 0);
    }
  }
}

// A local user who may write the server folder plants files of a record's name: none is
// acted on, none holds the run, each stays as it is and is told of.
TEST_F(CutUnfinishedTest, AFileOfARecordsNameThatIsNoRecordOfThisUserIsLeftAlone) {
  const std::string text = kWhole + Killed(kList, 50);
  Open(text);
  const std::string record = RecordOf(identity, kWhole, kList);
  ASSERT_EQ(::mkdir("KEPSRV.MSG.31", 0700), 0);
  WriteRecord("KEPSRV.MSG.target", record);
  ASSERT_EQ(::symlink("KEPSRV.MSG.target", "KEPSRV.MSG.32"), 0);
  ASSERT_EQ(::mkfifo("KEPSRV.MSG.33", 0600), 0);
  WriteRecord("KEPSRV.MSG.34", record);
  ASSERT_EQ(::chmod("KEPSRV.MSG.34", 0620), 0);
  // One at the name of this run's process id, as a local user who guessed it would put it.
  const std::string atOwnId = "KEPSRV.MSG." + std::to_string(::getpid());
  WriteRecord(atOwnId, record);
  ASSERT_EQ(::chmod(atOwnId.c_str(), 0620), 0);
  std::vector<std::pair<std::string, platform::Foreign>> expected = {
      {"KEPSRV.MSG.31", platform::Foreign::notRegular},
      {"KEPSRV.MSG.32", platform::Foreign::link},
      {"KEPSRV.MSG.33", platform::Foreign::notRegular},
      {"KEPSRV.MSG.34", platform::Foreign::writableByOthers},
      {atOwnId, platform::Foreign::writableByOthers}};
  if (::geteuid() == 0) {
    WriteRecord("KEPSRV.MSG.35", record);
    ASSERT_EQ(::chown("KEPSRV.MSG.35", 65534, 65534), 0);
    expected.push_back({"KEPSRV.MSG.35", platform::Foreign::otherOwner});
  }
  bbs::Repair repair = bbs::CutUnfinishedMessages(file, identity);
  EXPECT_EQ(repair.cut, 0u);
  std::vector<std::pair<std::string, platform::Foreign>> stuck;
  for (const bbs::StuckRecord& s : repair.stuck) {
    EXPECT_FALSE(s.emptied);
    stuck.push_back({s.name, s.foreign});
  }
  std::sort(stuck.begin(), stuck.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(stuck, expected);
  platform::CloseAppender(file);
  EXPECT_EQ(ReadFile("MAIL.IN"), text);
  for (const auto& [name, why] : expected) EXPECT_EQ(::access(name.c_str(), F_OK), 0) << name;
}

// A run between two of its messages holds its record locked: it is no dead run's.
TEST_F(CutUnfinishedTest, ARecordOfARunThatStillRunsIsLeftAlone) {
  const std::string text = kWhole + Killed(kList, 50);
  Open(text);
  platform::OwnFile live;
  ASSERT_TRUE(platform::CreateOwnFile(live, "KEPSRV.MSG.41"));
  ASSERT_TRUE(platform::RewriteOwnFile(live, RecordOf(identity, kWhole, kList)));
  bbs::Repair repair = bbs::CutUnfinishedMessages(file, identity);
  EXPECT_EQ(repair.cut, 0u);
  EXPECT_TRUE(repair.stuck.empty());
  platform::CloseAppender(file);
  EXPECT_EQ(ReadFile("MAIL.IN"), text);
  EXPECT_EQ(::access("KEPSRV.MSG.41", F_OK), 0);
}

TEST_F(CutUnfinishedTest, ASentMessageFollowsTheWholeTextAndItsRecordLastsAsLongAsTheRun) {
  const std::string own = "KEPSRV.MSG." + std::to_string(::getpid());
  {
    WriteFile("MAIL.IN", kWhole + Killed(kList, 30));
    bbs::ReplyWriter writer;
    ASSERT_EQ(platform::OpenForAppend(writer.file, "MAIL.IN"), platform::AppendOpen::opened);
    ASSERT_TRUE(platform::IdentifyAppender(writer.file, identity));
    WriteRecord("KEPSRV.MSG.1", RecordOf(identity, kWhole, kList));
    writer.message = "SP N0XYZ < KEPSRV\r\n/EX\r\n";
    bbs::Sent sent = bbs::SendMessage(writer);
    EXPECT_TRUE(sent.written);
    EXPECT_EQ(sent.unfinishedCut, kList.size());
    EXPECT_EQ(ReadFile("MAIL.IN"), kWhole + "SP N0XYZ < KEPSRV\r\n/EX\r\n");
    EXPECT_NE(::access("KEPSRV.MSG.1", F_OK), 0);
    // Made once, new and for this user only, and rewritten in place for the next message.
    struct stat first, second;
    ASSERT_EQ(::lstat(own.c_str(), &first), 0);
    EXPECT_EQ(first.st_mode & 07777, 0600u);
    writer.message = "SP N0XYZ < KEPSRV\r\nsecond\r\n/EX\r\n";
    ASSERT_TRUE(bbs::SendMessage(writer).written);
    ASSERT_EQ(::lstat(own.c_str(), &second), 0);
    EXPECT_EQ(first.st_ino, second.st_ino);
    MessageRecord last;
    ASSERT_TRUE(bbs::ParseRecord(ReadFile(own), last));
    EXPECT_EQ(last.start, kWhole.size() + 24);
    EXPECT_EQ(last.length, 32u);
    // Its fingerprint of the bytes before it, taken from what the first left (the end of the
    // earlier text, then all 24 bytes of the first message), not read back.
    const std::string before = kWhole + "SP N0XYZ < KEPSRV\r\n/EX\r\n";
    EXPECT_EQ(last.before, before.substr(before.size() - bbs::kBeforeBytes));
  }
  EXPECT_NE(::access(own.c_str(), F_OK), 0);  // removed as the run ends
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
  WriteRecord("KEPSRV.MSG.1", RecordOf(identity, "first\r\n", kList));
  writer.message = "second\r\n";
  EXPECT_EQ(bbs::SendMessage(writer).unfinishedCut, 0u);
  std::string sentSoFar = ReadFile("MAIL.IN");
  WriteFile("MAIL.IN", sentSoFar + Killed(kList, 5));  // another run, killed mid-message
  WriteRecord("KEPSRV.MSG.2", RecordOf(identity, sentSoFar, kList));
  writer.message = "third\r\n";
  EXPECT_EQ(bbs::SendMessage(writer).unfinishedCut, kList.size());
  platform::CloseAppender(writer.file);
  EXPECT_EQ(ReadFile("MAIL.IN"), "first\r\nsecond\r\nthird\r\n");
  EXPECT_NE(::access("KEPSRV.MSG.1", F_OK), 0);
  EXPECT_NE(::access("KEPSRV.MSG.2", F_OK), 0);
}

}  // namespace
