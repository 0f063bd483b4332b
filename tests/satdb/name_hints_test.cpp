// SPDX-License-Identifier: GPL-2.0-or-later
// The close names offered after "Satellite not found.", over the real 2018 database.
#include "satdb/name_hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace satdb {
namespace {

TEST(NormaliseName, DropsMarksBlanksAndLeadingZeros) {
  struct Case {
    const char* text;
    const char* normalised;
  } cases[] = {
      {"OSCAR 7 (AO-7)", "OSCAR7AO7"},
      {"ao 07", "AO7"},
      {"AO-7 ", "AO7"},
      {"ISS (ZARYA)", "ISSZARYA"},
      {"AO-10", "AO10"},
      {"NOAA 100", "NOAA100"},
      {"SAT 00", "SAT0"},
      {"007", "7"},
      {"0", "0"},
      {" - ( ) ", ""},
      {"x1.05", "X1.5"},
      {"\tAO", "\tAO"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseName(c.text), c.normalised) << c.text;
}

// The close names as every record's name was once compared with the text: each normalised
// for each look-up, the full table of edits, every group kept whole. The table and its bound
// must give exactly this.
std::size_t ReferenceEdits(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> ReferenceCloseNames(const Database& db, const std::string& text) {
  const std::string target = NormaliseName(text);
  if (target.empty()) return {};
  std::vector<std::string> groups[4];  // equal, begun by the text, one edit, two edits
  for (std::size_t index = 0; index < SearchableCount(db); ++index) {
    const SatRecord record = RecordAt(db, index);
    std::size_t open = record.name.find('('), close = record.name.find(')', open);
    std::string bracket =
        open == std::string::npos
            ? ""
            : record.name.substr(open + 1,
                                 close == std::string::npos ? std::string::npos : close - open - 1);
    const std::string first = NormaliseName(record.name.substr(0, record.name.find_first_of(" (")));
    const std::string inBrackets = NormaliseName(bracket);
    const bool cut = !bracket.empty() && close == std::string::npos;
    auto begins = [](const std::string& whole, const std::string& start) {
      return !start.empty() && whole.rfind(start, 0) == 0;
    };
    const bool begun =
        target.size() >= 2 && (begins(first, target) || begins(inBrackets, target) ||
                               (cut && inBrackets.size() >= 2 && begins(target, inBrackets)));
    std::size_t c = 0;
    if (NormaliseName(record.name) == target || (!bracket.empty() && inBrackets == target)) {
      c = 0;
    } else if (begun) {
      c = 1;
    } else {
      c = 1 + ReferenceEdits(target, NormaliseName(record.name));
    }
    if (c > 3) continue;
    if (std::find(groups[c].begin(), groups[c].end(), record.name) == groups[c].end()) {
      groups[c].push_back(record.name);
    }
  }
  std::vector<std::string> hints;
  for (const auto& group : groups) {
    for (const std::string& name : group) {
      if (hints.size() < kMaxHints) hints.push_back(name);
    }
  }
  return hints;
}

class CloseNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadDatabase(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT", db));
  }
  std::vector<std::string> Close(const std::string& text) { return CloseNames(table, db, text); }
  Database db;
  HintNames table;
};

TEST_F(CloseNamesTest, EqualOrBracketPartFirstThenBegunThenByEdits) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* text;
    Names names;
  } cases[] = {
      {"ISS ZARYA", {"ISS (ZARYA)"}},
      {"iss-zarya", {"ISS (ZARYA)"}},
      {"zarya", {"ISS (ZARYA)"}},  // the part in brackets
      // The part in brackets, then the names whose first word or part in brackets begins so.
      {"ao 7", {"OSCAR 7 (AO-7)", "AO-71", "FUNCUBE-1 (AO-73)"}},
      {"AO-7 ", {"OSCAR 7 (AO-7)", "AO-71", "FUNCUBE-1 (AO-73)"}},
      {"AO-92", {"FOX-1D (AO-92)", "AO-71", "AO-85"}},  // then 2 edits
      // Only the beginning of the name: the first word, or the part in brackets.
      {"ISS", {"ISS (ZARYA)"}},
      {"iss", {"ISS (ZARYA)"}},
      {"FUNCUBE", {"FUNCUBE-1 (AO-73)"}},
      // The stored name was cut inside its brackets: the text begins with what is left.
      {"SO-50", {"SAUDISAT 1C (SO-5"}},
      {"so 50", {"SAUDISAT 1C (SO-5"}},
      {"I", {}},  // one character begins too many names to mean one
      {"NOAA 019", {"NOAA 19", "NOAA 15", "NOAA 18"}},  // at most three, in database order
      {"XYZZY 1234", {}},
      {" - ", {}},  // nothing left to compare
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Close(c.text), c.names) << c.text;
}

// Every name of the database with one or two characters changed, dropped or added, and some
// texts of every length: the same hints as the full comparison with each record.
TEST_F(CloseNamesTest, GivesExactlyWhatComparingEveryRecordGives) {
  std::vector<std::string> texts = {"A", "AO", "NOAA", "SO-50", "COSMOS 2499", "X"};
  for (std::size_t index = 0; index < SearchableCount(db); ++index) {
    const std::string n = RecordAt(db, index).name;
    texts.push_back(n.substr(1));
    texts.push_back(n + "Z");
    texts.push_back("Q" + n.substr(0, n.size() - 1));
    if (n.size() > 3) texts.push_back(n.substr(0, 2) + n.substr(3) + "7");
  }
  for (const std::string& text : texts) {
    EXPECT_EQ(Close(text), ReferenceCloseNames(db, text)) << text;
  }
  EXPECT_TRUE(table.read);
}

TEST_F(CloseNamesTest, NamesAreDistinctAndReadOnce) {
  std::vector<std::string> names = Close("NOAA 1");
  ASSERT_FALSE(names.empty());
  for (std::size_t k = 1; k < names.size(); ++k) EXPECT_NE(names[k], names[k - 1]);
  const std::size_t read = table.names.size();
  EXPECT_EQ(Close("NOAA 1"), names);
  EXPECT_EQ(table.names.size(), read);
}

// A database whose names are all close to the text, repeated: the closest come first
// wherever they stand, each name once.
TEST(CloseNames, TheClosestAmongManyCloseOnes) {
  std::vector<std::uint8_t> bytes;
  auto add = [&](const std::string& name) {
    SatRecord record;
    record.name = name;
    StoredRecord stored = EncodeSatRecord(record);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
  };
  for (int i = 0; i < 200; ++i) add("SAT" + std::to_string(10 + i % 90) + "XY");
  add("SAT-1AB");  // equal once normalised
  add("SAT1ABX");  // one edit, twice
  add("SAT1ABX");
  add("SAT (SAT1AB)");  // its part in brackets equal
  const Database db = DatabaseOfBytes(bytes);
  HintNames table;
  EXPECT_EQ(CloseNames(table, db, "SAT1AB"), ReferenceCloseNames(db, "SAT1AB"));
  EXPECT_EQ(CloseNames(table, db, "SAT1AB"),
            (std::vector<std::string>{"SAT-1AB", "SAT (SAT1AB)", "SAT1ABX"}));
  EXPECT_EQ(CloseNames(table, db, "SAT10X"), ReferenceCloseNames(db, "SAT10X"));
}

}  // namespace
}  // namespace satdb
