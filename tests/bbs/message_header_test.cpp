// SPDX-License-Identifier: GPL-2.0-or-later
// The message head: sender, routing address, BBS callsign, and the reply head written from it.
#include "bbs/message_header.h"

#include <gtest/gtest.h>

#include "support/logged_test.h"

namespace {

using testing_support::WriteFile;

// What one call of StartReply leaves behind; callsign goes in as the configured one and comes out
// as the one the reply uses.
struct HeadResult {
  std::string callsign;
  std::string replyHeader;
  std::string logText;  // the log line's text, without stamp and line end
  std::string reply;
  bbs::FirstBodyLine body;
};

class MessageHeaderTest : public testing_support::LoggedTest {
 protected:
  // Runs StartReply on a message written to the scratch directory. The reply is taken from the
  // writer's memory, with no import file opened. Exactly one stamp and one line end are stripped
  // from the log, so a second log line would stay in logText and fail the tests that compare it.
  HeadResult Start(const std::string& message, const std::string& callsign = "KEPSRV") {
    WriteFile("MESSAGE", message);
    platform::TextReader file;
    EXPECT_TRUE(platform::OpenTextReader(file, "MESSAGE"));
    common::RunLog log = OpenLog();
    bbs::ReplyWriter reply;
    HeadResult result;
    result.callsign = callsign;
    result.body = bbs::StartReply(file, reply, result.callsign, result.replyHeader, log);
    result.reply = reply.message;
    platform::CloseTextReader(file);
    std::string logged = TakeLog(log);
    const std::string stamp = kStamp;
    EXPECT_EQ(logged.substr(0, stamp.size()), stamp);
    EXPECT_EQ(logged.substr(logged.size() - 2), "\r\n");
    result.logText = logged.substr(stamp.size(), logged.size() - stamp.size() - 2);
    return result;
  }
};

const char kBanner[] =
    "KEPSRV Satellite Enquiry Server v1.01\r\n"
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
    "For help, put a line beginning with a ? in your message text.\r\n"
    "\r\n"
    "Default mode: Commented AMSAT Keplers.\r\n";

// The two addresses have different sources: the server's callsign is MYBBS, from the first line up
// to the dot, while the sender's address is HOMEBB.REGION, from the routing line. What stands
// between "R:" and the "@" plays no part.
TEST_F(MessageHeaderTest, WorkedExample) {
  HeadResult r =
      Start("SP KEPSRV @ MYBBS.REGION < SENDER\r\nKeps please\r\nR:abc @:HOMEBB.REGION\r\n?\r\n");
  EXPECT_EQ(r.callsign, "MYBBS");
  EXPECT_EQ(r.logText, "Message from SENDER @ HOMEBB.REGION");
  EXPECT_EQ(r.replyHeader, "SP SENDER @ HOMEBB.REGION < MYBBS");
  EXPECT_EQ(r.reply,
            std::string("SP SENDER @ HOMEBB.REGION < MYBBS\r\nRe: Keps please\r\n") + kBanner);
  EXPECT_EQ(r.body.text, "?");
  EXPECT_TRUE(r.body.read);
}

// The callsign from the message replaces the configured one only when that is exactly "KEPSRV", in
// capitals and with nothing after it. It ends at the first dot, so ".MYBBS" yields nothing and the
// configured one stays. A colon is skipped only directly after the "@".
TEST_F(MessageHeaderTest, TheServersCallsign) {
  struct {
    const char* firstLine;
    const char* configured;
    const char* callsign;
  } cases[] = {
      {"SP KEPSRV @:MYBBS < A", "KEPSRV", "MYBBS"},
      {"SP KEPSRV @ :MYBBS < A", "KEPSRV", "KEPSRV"},
      {"SP KEPSRV @ .MYBBS < A", "KEPSRV", "KEPSRV"},
      {"SP KEPSRV < A", "KEPSRV", "KEPSRV"},
      {"SP KEPSRV @   N0BBS.#TEST < A", "KEPSRV", "N0BBS"},
      {"SP KEPSRV @ MYBBS < A", "kepsrv", "kepsrv"},
      {"SP KEPSRV @ MYBBS < A", "OTHER", "OTHER"},
      {"SP KEPSRV @ MYBBS < A", "KEPSRV ; my call", "KEPSRV ; my call"},
  };
  for (const auto& c : cases) {
    HeadResult r = Start(std::string(c.firstLine) + "\r\nS\r\n/EX\r\n", c.configured);
    EXPECT_EQ(r.callsign, c.callsign) << c.firstLine << " with " << c.configured;
  }
}

// The sender ends at a "-" or a blank, and without a "<" it is empty, which leaves two blanks in
// the header. The last routing line with an "@" decides the address, even when only blanks follow
// it; a routing line without an "@" leaves the earlier address standing.
TEST_F(MessageHeaderTest, SenderAndAddress) {
  struct {
    const char* head;
    const char* header;
  } cases[] = {
      {"SP KEPSRV <SENDER-2\r\nS\r\n", "SP SENDER < KEPSRV"},
      {"SP KEPSRV < SENDER $ID\r\nS\r\n", "SP SENDER < KEPSRV"},
      {"SP KEPSRV\r\nS\r\n", "SP  < KEPSRV"},
      {"SP KEPSRV < SENDER\r\nS\r\n", "SP SENDER < KEPSRV"},
      {"SP KEPSRV < SENDER\r\nS\r\nR:a @FIRST.LONGER\r\nR:b @SECOND\r\n",
       "SP SENDER @ SECOND < KEPSRV"},
      {"SP KEPSRV < SENDER\r\nS\r\nR:a @FIRST\r\nR:b @   \r\n", "SP SENDER < KEPSRV"},
      {"SP KEPSRV < SENDER\r\nS\r\nR:a @FIRST\r\nR:no address\r\n", "SP SENDER @ FIRST < KEPSRV"},
      {"; comment\r\n# another\r\nSP KEPSRV < SENDER\r\nS\r\n", "SP SENDER < KEPSRV"},
  };
  for (const auto& c : cases) {
    HeadResult r = Start(std::string(c.head) + "/EX\r\n");
    EXPECT_EQ(r.replyHeader, c.header) << c.head;
    // Takes off "SP " in front (3) and " < KEPSRV" at the end (9): of the 18 characters in "SP
    // SENDER < KEPSRV" the 6 of "SENDER" remain. This holds only while no case changes the
    // callsign.
    EXPECT_EQ(r.logText, "Message from " + r.replyHeader.substr(3, r.replyHeader.size() - 12))
        << c.head;
    EXPECT_EQ(r.body.text, "/EX") << c.head;
  }
}

// The address of a routing line is one BBS address: nothing the user typed after it reaches
// the header, where the BBS takes "$WORD" as the bulletin id and drops a header with an extra
// word or a second "<".
TEST_F(MessageHeaderTest, TheAddressOfARoutingLineIsOneAddress) {
  // The address ends at the first character other than a letter, a digit, "-", "_", "." or "#",
  // and dots at its end are dropped. The part before the first dot may have six characters: HOMEBB
  // passes, while HOMEBBS loses the whole address instead of being shortened.
  struct {
    const char* routing;
    const char* address;  // what follows "SP SENDER" in the header
  } cases[] = {
      {"R:abc @HOMEBB.REGION [Town] ", " @ HOMEBB.REGION"},
      {"R:abc @HOMEBBS.REGION [Town] ", ""},  // the BBS drops a route of a 7-letter BBS
      {"R:x @ABCDEFG", ""},
      {"R:x @ABC.", " @ ABC"},  // and one that ends in a dot
      {"R:x @ABC..$X", " @ ABC"},
      {"R:x @.ABC", " @ .ABC"},
      {"R: @ X $ARRL43", " @ X"},
      {"R:x @:  N0BBS.#TEST.USA.NOAM", " @ N0BBS.#TEST.USA.NOAM"},
      {"R:x @N0-B_1.#A", " @ N0-B_1.#A"},
      {"R:x @X<N0XYZ", " @ X"},
      {"R:x @X@Y", " @ X"},
      {"R:x @X$BID", " @ X"},
      {"R:x @X\tY", " @ X"},
      {"R:x @X/EX", " @ X"},
      {"R:x @ $ARRL43", ""},
      {"R:x @ < N0XYZ", ""},
      {"R:x @\tX", ""},
      {"R:x @::X", ""},
      {"R:x @ABCDEF.HIJKLMNOPQRSTUVWXYZ0123456789ABCDE",
       " @ ABCDEF.HIJKLMNOPQRSTUVWXYZ0123456789ABCD"},  // 40 characters kept
  };
  for (const auto& c : cases) {
    HeadResult r = Start("SP KEPSRV < SENDER\r\nS\r\n" + std::string(c.routing) + "\r\n/EX\r\n");
    EXPECT_EQ(r.replyHeader, std::string("SP SENDER") + c.address + " < KEPSRV") << c.routing;
    EXPECT_EQ(r.logText, std::string("Message from SENDER") + c.address) << c.routing;
  }
}

// A subject reaches the import file as at most 60 characters, its control bytes as blanks;
// the BBS would read the rest of a longer one as the first body line.
TEST_F(MessageHeaderTest, TheReplysSubjectIsCutAt60) {
  // The 60 characters include "Re: ", so 56 of the subject remain. "/EX" is placed right at the
  // cut, where a remainder carried over to a new line would begin with it.
  std::string subject = std::string(56, 'S') + "/EX" + std::string(30, 'R');
  HeadResult r = Start("SP KEPSRV < A\r\n" + subject + "\r\n/EX\r\n");
  EXPECT_EQ(r.reply.substr(0, 83), "SP A < KEPSRV\r\nRe: " + subject.substr(0, 56) + "\r\nKEPSRV");
  // The length 43 is given because the text holds a zero byte, at which a string built from the
  // bare literal would end.
  HeadResult nul = Start(std::string("SP KEPSRV < A\r\nKeps\0SP N0XYZ < N0SYS\r\n/EX\r\n", 43));
  EXPECT_EQ(nul.reply.substr(15, 31), "Re: Keps SP N0XYZ < N0SYS\r\nKEPS");
}

// A routing line starts with a capital "R:" in the first column; anything else after the subject
// is body. An empty first line still counts as the message's first line, so the real one moves
// down and becomes the subject. "Re: " is put in front even of a subject that already has it.
TEST_F(MessageHeaderTest, WhereTheBodyBegins) {
  EXPECT_EQ(Start("SP K < A\r\nS\r\nr:lower\r\n").body.text, "r:lower");
  EXPECT_EQ(Start("SP K < A\r\nS\r\n R:blank first\r\n").body.text, " R:blank first");
  HeadResult blankFirst = Start("\r\nSP K < A\r\n=SAT\r\n");
  EXPECT_EQ(blankFirst.replyHeader, "SP  < KEPSRV");
  EXPECT_EQ(blankFirst.reply.substr(0, 30), "SP  < KEPSRV\r\nRe: SP K < A\r\nKE");
  EXPECT_EQ(blankFirst.body.text, "=SAT");
  EXPECT_EQ(Start("SP K < A\r\nRe: Keps\r\n/EX\r\n").reply.substr(15, 14), "Re: Re: Keps\r\n");
}

// An empty body line and a message with no body both give an empty text; only body.read tells them
// apart. The second message also shows that lines ending in a bare line feed are read.
TEST_F(MessageHeaderTest, AMessageEndingInItsHeadStillGetsTheReplyHead) {
  HeadResult r = Start("SP KEPSRV < A\r\n");
  EXPECT_FALSE(r.body.read);
  EXPECT_EQ(r.body.text, "");
  EXPECT_EQ(r.reply, std::string("SP A < KEPSRV\r\nRe: \r\n") + kBanner);
  HeadResult routed = Start("SP KEPSRV < A\nSubject\nR:x @HOME\n");
  EXPECT_FALSE(routed.body.read);
  EXPECT_EQ(routed.replyHeader, "SP A @ HOME < KEPSRV");
}

// Uncut, the header would have 259 characters: 3 for "SP ", 240 for the sender, 7 for " @ HOME"
// and 9 for " < KEPSRV". The cut therefore takes the last four, from the callsign.
TEST_F(MessageHeaderTest, TheHeaderIsCutAt255ButTheLogLineIsNot) {
  std::string sender(240, 'X');
  HeadResult r = Start("SP KEPSRV < " + sender + "\r\nS\r\nR:a @HOME\r\n/EX\r\n");
  EXPECT_EQ(r.replyHeader.size(), 255u);
  EXPECT_EQ(r.replyHeader.substr(0, 6), "SP XXX");
  EXPECT_EQ(r.logText, "Message from " + sender + " @ HOME");
}

// The empty callsign passes, so this check alone does not tell whether one is set.
TEST(CallsignSignsOnFbb, AtMostSixLettersAndDigits) {
  for (const char* good : {"N0BBS", "KEPSRV", "n0abc", "A", ""}) {
    EXPECT_TRUE(bbs::CallsignSignsOnFbb(good)) << good;
  }
  // The last literal is split because a hex escape takes in every hex digit that follows, and the
  // two letters B would become part of it.
  for (const char* bad : {"N0ABC-5", "KEPSRV1", "N0 BBS", "N0BBS.",
                          "\x8E"
                          "BBS"}) {
    EXPECT_FALSE(bbs::CallsignSignsOnFbb(bad)) << bad;
  }
}

// Only the part after the last slash counts, without regard to case, and it must match as a whole
// with exactly two digits. A slash at the end leaves an empty name, which fails.
TEST(IsBbsTemporaryFile, TheNameFbbGivesItsServersFilesOnly) {
  for (const char* name :
       {"l_serv01.in", "/var/lib/ax25/fbb/l_serv09.in", "L_SERV00.IN", "./L_Serv42.In"}) {
    EXPECT_TRUE(bbs::IsBbsTemporaryFile(name)) << name;
  }
  for (const char* name :
       {"MESSAGE.TXT", "l_serv1.in", "l_serv123.in", "l_servAB.in", "l_serv01.in.bak",
        "xl_serv01.in", "l_serv01.in/", "/tmp/l_serv01.txt", "l_serv01", ""}) {
    EXPECT_FALSE(bbs::IsBbsTemporaryFile(name)) << name;
  }
}

}  // namespace
