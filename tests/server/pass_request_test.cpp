// SPDX-License-Identifier: GPL-2.0-or-later
// How a '!' line is split into the name, the locator and the start.
#include "server/pass_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "common/text_rules.h"
#include "orbit/locator.h"
#include "orbit/pass_finder.h"
#include "orbit/record_elements.h"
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
    const char* minimum = "";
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
      // Whatever looks like a date or a time is taken as the start, to be read or refused.
      {"ISS 2018-01-21", "ISS", "", "2018-01-21", ""},
      {"ISS JO62QM 2018-1-2 0:00Z", "ISS", "JO62QM", "2018-1-2", "0:00Z"},
      {"ISS JO62QM 21.01.2018", "ISS", "JO62QM", "21.01.2018", ""},
      {"ISS 00:00", "ISS", "", "00:00", ""},
      {"SO-50 JO62QM", "SO-50", "JO62QM", "", ""},          // letters: part of the name
      {"OSCAR 7", "OSCAR 7", "", "", ""},                   // digits alone: part of the name
      {"2018-01-21 00:00", "", "", "2018-01-21", "00:00"},  // no name: said so later
      {"* JO62QM 2018-01-21 18:00", "*", "JO62QM", "2018-01-21", "18:00"},
      {"", "", "", "", ""},
      // A last word that begins with ">" is the least elevation, to be read or refused.
      {"* JO62QM 2018-01-21 18:00 >20", "*", "JO62QM", "2018-01-21", "18:00", ">20"},
      {"ISS >5", "ISS", "", "", "", ">5"},
      {"ISS (ZARYA) JO62 >x", "ISS (ZARYA)", "JO62", "", "", ">x"},
      {">20", ">20", "", "", ""},  // no name before it: the name
      {"ISS >20 JO62QM", "ISS >20", "JO62QM", "", ""},
  };
  for (const Case& c : cases) {
    PassQuery q = SplitPassRequest(c.argument);
    EXPECT_EQ(q.minimum, c.minimum) << c.argument;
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
                           "2018-01-00", "1956-12-31", "2057-01-01"}) {
    EXPECT_FALSE(StartOfRequest(date, "00:00", julian)) << date;
  }
  for (const char* time : {"24:00", "12:60", "1200", "12:5", "12:05:00", "12.05", "Z", "12:05ZZ"}) {
    EXPECT_FALSE(StartOfRequest("2018-01-21", time, julian)) << time;
  }
  // Month and day of one digit, a trailing Z, and a date alone at 00:00.
  struct Case {
    const char* date;
    const char* time;
    double julian;
  } cases[] = {
      {"2018-1-21", "00:00", 2458139.5},
      {"2018-01-2", "6:30z", 2458120.5 + 0.2708333333},
      {"2018-1-21", "18:00Z", 2458139.5 + 0.75},
      {"2018-01-21", "", 2458139.5},
      {"1957-10-04", "19:28", 2436115.5 + (19 * 60 + 28) / 1440.0},  // the years of epochs
      {"2056-12-31", "23:59", 2472363.5 + 1439 / 1440.0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StartOfRequest(c.date, c.time, julian)) << c.date << " " << c.time;
    EXPECT_NEAR(julian, c.julian, 1e-9) << c.date << " " << c.time;
  }
  for (const char* date :
       {"21.01.2018", "18-01-21", "2018-001-21", "2018-01", "2018-01-21-", "00:00", "2018/01/21"}) {
    EXPECT_FALSE(StartOfRequest(date, "", julian)) << date;
  }
}

// A request without a time starts at the run's time, to the minute; the answer is counted
// in replySize as its lines' texts and line ends (a blank put before a "/" is not counted).
class PassAnswerTest : public testing_support::LoggedTest {
 protected:
  void SetUp() override {
    testing_support::LoggedTest::SetUp();
    // Pass requests are answered only with this on; the locator stands in when a request names
    // none.
    settings.passes = true;
    settings.locator = "JO62QM";
    settings.days = 1;
    // The path starts at the source folder, so it does not depend on the folder the test runs in.
    ASSERT_TRUE(satdb::LoadDatabase(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT", database));
  }

  std::string Answer(const std::string& text, double runJulian, std::int32_t& replySize) {
    RunState state;
    state.maxReplySize = maxReplySize;
    state.predictionLooksLeft = looksLeft;
    bbs::ReplyWriter reply;
    common::RunLog log = OpenLog();
    std::string line = text;
    LineContext context{line, state, database, {reply, state.replySize}, log, settings, runJulian};
    EXPECT_FALSE(InterpretLine(context));
    TakeLog(log);
    replySize = state.replySize.value;
    looksLeft = state.predictionLooksLeft;
    return reply.message;
  }

  std::vector<std::string> Lines(const std::string& text) {
    std::int32_t replySize = 0;
    const std::string written = Answer(text, 2458139.5, replySize);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < written.size();) {
      // Relies on each line ending in CRLF. A blank line at the start of the answer becomes an
      // empty first element, which is why table titles are found at index 1.
      const std::size_t end = written.find("\r\n", at);
      lines.push_back(written.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  bbs::ExtendedSettings settings;
  satdb::Database database;
  std::int32_t maxReplySize = 4567;
  std::uint64_t looksLeft = kPredictionLooksPerMessage;  // what the next answer may spend
};

TEST_F(PassAnswerTest, StartsAtTheRunsTimeAndCountsWhatItWrites) {
  std::int32_t replySize = 0;
  // 00:00:40 rounds to 00:01.
  std::string written = Answer("!ISS (ZARYA)", 2458139.5 + 40.0 / 86400.0, replySize);
  // 71 is the 67-character title with the CRLF before it and the one after it.
  EXPECT_EQ(written.substr(0, 71),
            "\r\nISS (ZARYA) over JO62QM above 0 degrees, from 2018-01-21 00:01 UTC:\r\n");
  EXPECT_EQ(replySize, static_cast<std::int32_t>(written.size()));
  written = Answer("!/EX 2018-01-21 00:00", 2458139.5, replySize);
  EXPECT_EQ(written, " /EX Satellite not found.\r\n");
  // The text is 27 characters long and 26 are counted.
  EXPECT_EQ(replySize, static_cast<std::int32_t>(written.size()) - 1);
}

TEST_F(PassAnswerTest, OneLineForWhatCannotBeRead) {
  // Each is one line within 79 columns but for what the user wrote: a longer one is written
  // wrapped at a blank (shown here as "|").
  struct Case {
    const char* request;
    const char* line;
  } cases[] = {
      {"!", "Give a satellite after the !, for example !ISS (ZARYA) JO62QM, or !* for all."},
      {"!   ", "Give a satellite after the !, for example !ISS (ZARYA) JO62QM, or !* for all."},
      {"!ISS (ZARYA) XX99", "Bad locator XX99: its letters run A to R, then A to X, as in JO62QM."},
      {"!ISS (ZARYA) jo62zz",
       "Bad locator jo62zz: its letters run A to R, then A to X, as in JO62QM."},
      {"!ISS (ZARYA) JO62Q", "Bad locator JO62Q: give 4, 6 or 8 characters, for example JO62QM."},
      {"!ISS (ZARYA) JO62Q2", "Bad locator JO62Q2: give 4, 6 or 8 characters, for example JO62QM."},
      // Only the user's own words can make such a line long.
      {"!ISS (ZARYA) JO62QMJO62QMJO62QMJO62QM",
       "Bad locator JO62QMJO62QMJO62QMJO62QM: give 4, 6 or 8 characters, for example|JO62QM."},
      {"!ISS (ZARYA) JO62QM 21.01.2018",
       "Bad start time 21.01.2018: write it as 2018-01-21 18:00, in UTC."},
      {"!ISS (ZARYA) 2018-01-21 25:00",
       "Bad start time 2018-01-21 25:00: write it as 2018-01-21 18:00, in UTC."},
      {"!ISS (ZARYA) 18:00", "Bad start time 18:00: write it as 2018-01-21 18:00, in UTC."},
      {"!* JO62QM 2018-02-30", "Bad start time 2018-02-30: write it as 2018-01-21 18:00, in UTC."},
      {"!* JO62QM >90", "Bad minimum elevation >90: give >0 to >89 degrees, for example >20."},
      {"!ISS (ZARYA) >ten", "Bad minimum elevation >ten: give >0 to >89 degrees, for example >20."},
  };
  for (const Case& c : cases) {
    std::string wrapped;
    for (const std::string& line : Lines(c.request)) {
      wrapped += (wrapped.empty() ? "" : "|") + line;
    }
    EXPECT_EQ(wrapped, c.line) << c.request;
  }
}

// A row of the timetable without the satellite's name, and a row of the single table
// without the highest point's time and azimuth, line up cell for cell.
std::string TimetableCells(const std::string& row) { return row.substr(18); }
std::string SingleCells(const std::string& row) {
  // Keeps the date, the AOS cells and the LOS cells, then skips columns 37 to 54. The single
  // blanks put between the pieces replace the wider gaps of this table.
  return row.substr(0, 5) + " " + row.substr(7, 13) + " " + row.substr(22, 15) + " " +
         row.substr(55);
}

// The timetable's rows are the passes that rise in the window above its least elevation
// (tableminelevation, or the request's own), each as the satellite's own table shows it at
// that elevation; passes under way at the start and high orbits are named after the rows.
TEST_F(PassAnswerTest, TimetableRowsAreTheSingleSatellitesRisingPasses) {
  maxReplySize = 999999;
  settings.hours = 4;
  settings.maxPasses = 200;
  for (const char* minimum : {"", " >20"}) {
    const std::string degrees = *minimum == '\0' ? "10" : "20";
    looksLeft = kPredictionLooksPerMessage;
    const std::vector<std::string> table =
        Lines(std::string("!* JO62QM 2018-01-21 18:00") + minimum);
    ASSERT_GT(table.size(), 20u);
    EXPECT_EQ(table[1], "Passes over JO62QM above " + degrees +
                            " degrees in 4 hours from 2018-01-21 18:00 UTC:");
    EXPECT_EQ(table[2],
              "Satellite         Date  AOS        Az         LOS  Az   El  Range     Dur Vis");
    std::map<std::string, std::vector<std::string>> rowsOf;
    std::string previous;
    std::size_t k = 3;
    for (; k < table.size() && table[k].size() > 18 && table[k][20] == '-'; ++k) {
      EXPECT_LE(table[k].size(), 79u);
      const std::string aos = table[k].substr(18, 14);
      EXPECT_LE(previous, aos) << table[k];      // in order of AOS
      EXPECT_EQ(table[k][32], ' ') << table[k];  // risen in the window, not under way
      EXPECT_GE(std::atof(table[k].substr(54, 4).c_str()), std::atof(degrees.c_str())) << table[k];
      EXPECT_LT(std::atoi(table[k].substr(59, 6).c_str()), 6000) << table[k];  // no high orbit
      previous = aos;
      rowsOf[std::string(common::TrimRight(table[k].substr(0, 17)))].push_back(
          TimetableCells(table[k]));
    }
    EXPECT_EQ(table[k].rfind("Not listed, in view at the start: ", 0), 0u) << table[k];
    std::size_t highOrbits = k + 1;
    while (table[highOrbits].starts_with("  ")) ++highOrbits;
    EXPECT_EQ(table[highOrbits].rfind("Not listed, high orbits up for hours: ", 0), 0u);
    std::size_t visible = 0;
    for (auto& [name, rows] : rowsOf) {
      std::vector<std::string> single;
      looksLeft = kPredictionLooksPerMessage;
      for (const std::string& line : Lines("!" + name + " JO62QM 2018-01-21 18:00 >" + degrees)) {
        if (line.size() < 55 || line[2] != '-' || line.substr(0, 14) > "01-21  22:00:0") continue;
        if (line[15] == '*') continue;  // under way at the start
        single.push_back(SingleCells(line));
      }
      std::sort(rows.begin(), rows.end());
      std::sort(single.begin(), single.end());
      EXPECT_EQ(rows, single) << name;
      for (const std::string& row : rows) visible += row.ends_with(" yes");
    }
    EXPECT_GT(visible, 5u);
  }
}

// A name that is not in the database but close to exactly one is answered for that one,
// whether or not hints are on; one close to several is not found, as for '='.
TEST_F(PassAnswerTest, NameCloseToOneIsTakenAsIt) {
  maxReplySize = 999999;
  for (bool hints : {false, true}) {
    settings.hints = hints;
    const std::vector<std::string> iss = Lines("!iss JO62QM 2018-01-21 18:00");
    ASSERT_GT(iss.size(), 5u);
    EXPECT_EQ(iss[0], "");
    EXPECT_EQ(iss[1], "iss taken as ISS (ZARYA).");
    EXPECT_EQ(iss[2], "ISS (ZARYA) over JO62QM above 0 degrees, from 2018-01-21 18:00 UTC:");
    EXPECT_EQ(iss.back(),
              "Next: 01-21 19:03, 8.0 degrees. Best: 01-21 22:13, 73.5 degrees, azimuth 173.");
    const std::vector<std::string> several = Lines("!AO-7 JO62QM 2018-01-21 18:00");
    std::vector<std::string> want = {"AO-7 Satellite not found."};
    if (hints) want.push_back("Did you mean: OSCAR 7 (AO-7), AO-71, FUNCUBE-1 (AO-73)");
    EXPECT_EQ(several, want);
  }
  // By number there are no close names.
  EXPECT_EQ(Lines("!#99998"), (std::vector<std::string>{"99998 NASA catalog number not found."}));
}

TEST(MinimumOfRequest, ReadsZeroTo89Degrees) {
  std::int32_t degrees = -1;
  for (auto [text, want] : {std::pair{">0", 0}, {">5", 5}, {">20", 20}, {">89", 89}, {">09", 9}}) {
    ASSERT_TRUE(MinimumOfRequest(text, degrees)) << text;
    EXPECT_EQ(degrees, want) << text;
  }
  for (const char* text : {">90", ">", ">-5", ">100", ">1.5", "20", ">20°", ">+2", ""}) {
    EXPECT_FALSE(MinimumOfRequest(text, degrees)) << text;
  }
}

TEST_F(PassAnswerTest, TimetableSaysHowManyMoreThereWere) {
  maxReplySize = 999999;
  settings.hours = 4;
  const std::vector<std::string> all = [&] {
    settings.maxPasses = 200;
    return Lines("!* JO62QM 2018-01-21 18:00");
  }();
  settings.maxPasses = 5;
  looksLeft = kPredictionLooksPerMessage;
  const std::vector<std::string> five = Lines("!* JO62QM 2018-01-21 18:00");
  ASSERT_GE(five.size(), 10u);
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(five[k], all[k]);
  std::size_t rows = 0;
  for (const std::string& line : all) {
    rows += line.size() > 20 && line[20] == '-';
    EXPECT_EQ(line.find("later pass"), std::string::npos) << line;
  }
  const auto more = std::find_if(five.begin(), five.end(), [](const std::string& line) {
    return line.find(" later ") != std::string::npos;
  });
  ASSERT_NE(more, five.end());
  EXPECT_EQ(more - five.begin(), 8);  // right after the rows
  EXPECT_EQ(*more,
            std::to_string(rows - 5) + " later passes are not listed: the table shows the first 5.")
      << rows;
}

// The looks that predicting record k of the database over hours from 2018-01-21 18:00 takes:
// what the budget is charged for it once the looks not taken are given back.
std::uint64_t LooksSpentOn(const satdb::Database& database, std::size_t k, double hours) {
  const orbit::MeanElements elements = orbit::ElementsOfRecord(satdb::RecordAt(database, k));
  orbit::Sgp4Orbit model;
  EXPECT_EQ(orbit::InitOrbit(elements, model), orbit::OrbitStatus::ok);
  double latitude = 0, longitude = 0;
  EXPECT_TRUE(orbit::ParseLocator("JO62QM", latitude, longitude));
  const orbit::PassReport report = orbit::FindPasses(
      model, orbit::MakeObserver(latitude, longitude), {2458140.25, hours / 24.0, 10});
  return kLooksToExamine + kLooksToSetUp + report.looks;
}

// Three satellites (the database's first), four hours: the budget is charged what each
// satellite's search took, and once it cannot take the most one may cost, the rest are
// counted in one line, not predicted.
TEST_F(PassAnswerTest, TimetableSharesTheMessagesBudget) {
  const std::string real =
      testing_support::ReadFile(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT");
  database = satdb::DatabaseOfBytes(
      std::span(reinterpret_cast<const std::uint8_t*>(real.data()), 3 * satdb::kRecordSize));
  maxReplySize = 999999;
  settings.hours = 4;
  const double days = 4 / 24.0;
  const std::string request = "!* JO62QM 2018-01-21 18:00";
  std::uint64_t each[3];
  for (std::size_t k = 0; k < 3; ++k) each[k] = LooksSpentOn(database, k, 4);

  looksLeft = 10 * MostLooksOfRecord(days);
  const std::vector<std::string> all = Lines(request);
  EXPECT_EQ(looksLeft, 10 * MostLooksOfRecord(days) - each[0] - each[1] - each[2]);
  for (const std::string& line : all) EXPECT_EQ(line.find("not predicted"), std::string::npos);

  // Enough for the first and then one look short of the most the second may cost.
  looksLeft = each[0] + MostLooksOfRecord(days) - 1;
  const std::vector<std::string> first = Lines(request);
  EXPECT_EQ(looksLeft, MostLooksOfRecord(days) - 1);
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first.back(), "2 satellites not predicted: the message's work budget is spent.");
  const std::string name = satdb::RecordAt(database, 0).name;
  for (const std::string& line : first) {
    if (line.size() > 20 && line[20] == '-') {
      EXPECT_EQ(common::TrimRight(line.substr(0, 17)), name) << line;
    }
  }

  looksLeft = MostLooksOfRecord(days) - 1;
  EXPECT_EQ(Lines(request),
            (std::vector<std::string>{
                "", "Passes over JO62QM above 10 degrees in 4 hours from 2018-01-21 18:00 UTC:",
                "3 satellites not predicted: the message's work budget is spent."}));
  EXPECT_EQ(looksLeft, MostLooksOfRecord(days) - 1);
}

// Every '!' line of the message draws on the same budget: once it is spent, a satellite's
// answer is one line, and a line after it costs nothing more.
TEST_F(PassAnswerTest, SingleSatelliteSaysItWasNotPredicted) {
  looksLeft = MostLooksOfRecord(settings.days) - 1;
  const std::vector<std::string> spent = {
      "", "ISS (ZARYA): not predicted, the message's work budget is spent."};
  EXPECT_EQ(Lines("!ISS (ZARYA) JO62QM 2018-01-21 18:00"), spent);
  EXPECT_EQ(Lines("!ISS (ZARYA) JO62QM 2018-01-21 18:00"), spent);
  EXPECT_EQ(looksLeft, MostLooksOfRecord(settings.days) - 1);
  looksLeft = MostLooksOfRecord(settings.days);
  EXPECT_GT(Lines("!ISS (ZARYA) JO62QM 2018-01-21 18:00").size(), 4u);
  EXPECT_LT(looksLeft, MostLooksOfRecord(settings.days));
}

// The same timetable twice in a message (the locator in any case) is answered from the first,
// line for line, at no further cost; another start or minimum is predicted anew.
TEST_F(PassAnswerTest, RepeatedTimetableIsAnsweredFromTheFirst) {
  settings.hours = 4;
  RunState state;
  state.maxReplySize = 999999;
  bbs::ReplyWriter reply;
  common::RunLog log = OpenLog();
  auto answer = [&](const std::string& text) {
    const std::size_t before = reply.message.size();
    std::string line = text;
    LineContext context{line, state, database, {reply, state.replySize}, log, settings, 2458139.5};
    EXPECT_FALSE(InterpretLine(context));
    return reply.message.substr(before);
  };
  const std::string first = answer("!* JO62QM 2018-01-21 18:00");
  const std::uint64_t spent = kPredictionLooksPerMessage - state.predictionLooksLeft;
  ASSERT_GT(spent, 0u);
  EXPECT_EQ(answer("!* jo62qm 2018-01-21 18:00"), first);
  EXPECT_EQ(kPredictionLooksPerMessage - state.predictionLooksLeft, spent);
  EXPECT_NE(answer("!* JO62QM 2018-01-21 18:00 >20"), first);
  const std::uint64_t spentTwice = kPredictionLooksPerMessage - state.predictionLooksLeft;
  EXPECT_GT(spentTwice, spent);
  EXPECT_NE(answer("!* JO62QM 2018-01-21 18:01"), first);
  EXPECT_GT(kPredictionLooksPerMessage - state.predictionLooksLeft, spentTwice);
  TakeLog(log);
}

// Every line of a pass answer counts against the reply limit: the answer stops at the first
// line that finds the reply over it, as other answers stop.
TEST_F(PassAnswerTest, AnswerStopsAtTheReplyLimit) {
  maxReplySize = 999999;
  const std::vector<std::string> whole = Lines("!ISS (ZARYA) JO62QM 2018-01-21 18:00");
  ASSERT_GT(whole.size(), 6u);
  maxReplySize = 200;
  const std::vector<std::string> cut = Lines("!ISS (ZARYA) JO62QM 2018-01-21 18:00");
  std::size_t counted = 0, k = 0;
  for (; counted <= 200; ++k) counted += whole[k].size() + 2;
  EXPECT_EQ(cut, std::vector<std::string>(whole.begin(), whole.begin() + k));
}

}  // namespace
}  // namespace server
