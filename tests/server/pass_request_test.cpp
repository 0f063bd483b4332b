// SPDX-License-Identifier: GPL-2.0-or-later
// How a '!' line is split into the name, the locator and the start.
#include "server/pass_request.h"

#include <gtest/gtest.h>

#include "server/interpreter.h"
#include "support/logged_test.h"

namespace server {
namespace {

TEST(SplitPassRequest, LocatorAndTimeFromTheEnd) {
  struct Case {
    const char* argument;
    const char* name;
    const char* locator;
    const char* date;
    const char* time;
  } cases[] = {
      {"ISS (ZARYA)", "ISS (ZARYA)", "", "", ""},
      {"ISS (ZARYA) JO62QM", "ISS (ZARYA)", "JO62QM", "", ""},
      {"ISS (ZARYA) jo62qm 2018-01-21 00:00", "ISS (ZARYA)", "jo62qm", "2018-01-21", "00:00"},
      {"#25544 JO62QM", "#25544", "JO62QM", "", ""},
      {"ISS (ZARYA)  JO62   2018-01-21  9:05  ", "ISS (ZARYA)", "JO62", "2018-01-21", "9:05"},
      {"ISS (ZARYA) 2018-01-21 00:00", "ISS (ZARYA)", "", "2018-01-21", "00:00"},
      {"AO-7 ", "AO-7", "", "", ""},
      {"JO62QM", "JO62QM", "", "", ""},       // a locator alone is taken as the name
      {"ISS JO62Q", "ISS", "JO62Q", "", ""},  // shaped like a locator: refused later
      {"ISS ZZ99", "ISS", "ZZ99", "", ""},
      {"NOAA 19 JO62", "NOAA 19", "JO62", "", ""},
      {"ISS 2018-01-21", "ISS 2018-01-21", "", "", ""},  // a date without a time
      {"ISS 00:00", "ISS 00:00", "", "", ""},
      {"2018-01-21 00:00", "", "", "2018-01-21", "00:00"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    PassQuery q = SplitPassRequest(c.argument);
    EXPECT_EQ(q.name, c.name) << c.argument;
    EXPECT_EQ(q.locator, c.locator) << c.argument;
    EXPECT_EQ(q.date, c.date) << c.argument;
    EXPECT_EQ(q.time, c.time) << c.argument;
  }
}

TEST(StartOfRequest, ReadsRealMomentsOnly) {
  double julian = 0;
  ASSERT_TRUE(StartOfRequest("2018-01-21", "00:00", julian));
  EXPECT_DOUBLE_EQ(julian, 2458139.5);
  ASSERT_TRUE(StartOfRequest("2000-02-29", "23:59", julian));
  EXPECT_NEAR(julian, 2451603.5 + 1439.0 / 1440.0, 1e-9);
  ASSERT_TRUE(StartOfRequest("2018-01-21", "6:30", julian));
  EXPECT_NEAR(julian, 2458139.5 + 0.2708333333, 1e-9);
  for (const char* date : {"2018-02-29", "2018-02-30", "2018-13-01", "2018-00-10", "2018-04-31",
                           "2018-01-00", "1957-10-04"}) {
    EXPECT_FALSE(StartOfRequest(date, "00:00", julian)) << date;
  }
  for (const char* time : {"24:00", "12:60", "1200", "12:5"}) {
    EXPECT_FALSE(StartOfRequest("2018-01-21", time, julian)) << time;
  }
}

// A request without a time starts at the run's time, to the minute; the answer is counted
// in replySize as its lines' texts and line ends (a blank put before a "/" is not counted).
class PassAnswerTest : public testing_support::LoggedTest {
 protected:
  std::string Answer(const std::string& text, double runJulian, std::int32_t& replySize) {
    satdb::Database database;
    EXPECT_TRUE(satdb::LoadDatabase(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT", database));
    bbs::ExtendedSettings settings;
    settings.passes = true;
    settings.locator = "JO62QM";
    settings.days = 1;
    RunState state;
    state.maxReplySize = 4567;
    bbs::ReplyWriter reply;
    common::RunLog log = OpenLog();
    std::string line = text;
    LineContext context{line, state, database, {reply, state.replySize}, log, settings, runJulian};
    EXPECT_FALSE(InterpretLine(context));
    TakeLog(log);
    replySize = state.replySize.value;
    return reply.message;
  }
};

TEST_F(PassAnswerTest, StartsAtTheRunsTimeAndCountsWhatItWrites) {
  std::int32_t replySize = 0;
  // 00:00:40 rounds to 00:01.
  std::string written = Answer("!ISS (ZARYA)", 2458139.5 + 40.0 / 86400.0, replySize);
  EXPECT_EQ(written.substr(0, 64),
            "\r\nPasses of ISS (ZARYA) over JO62QM from 2018-01-21 00:01 UTC:\r\n");
  EXPECT_EQ(replySize, static_cast<std::int32_t>(written.size()));
  written = Answer("!/EX 2018-01-21 00:00", 2458139.5, replySize);
  EXPECT_EQ(written, " /EX Satellite not found.\r\n");
  EXPECT_EQ(replySize, static_cast<std::int32_t>(written.size()) - 1);
}

}  // namespace
}  // namespace server
