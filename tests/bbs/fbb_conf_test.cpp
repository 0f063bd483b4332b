// SPDX-License-Identifier: GPL-2.0-or-later
// fbb.conf read as the BBS's daemon reads it: keys, whole values, every line kept.
#include "bbs/fbb_conf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/path_facts.h"

namespace {

// Checks the reading and editing of fbb.conf on texts built in memory, with one temporary file to
// compare the direct file reader against the parser. Parsing keeps each line's text beside its key
// and value, which lets a file be written back unchanged and a server line be added or removed
// without touching the others. Lines end at LF alone, so a CR stays part of the text; the lookups
// differ in whether they drop such unseen ends.
TEST(FbbConf, KeysAndWholeValuesFromLinesEndedInLfAlone) {
  // The last line has no LF on purpose: it must still count as the tenth line, and endsInLineFeed
  // must be false.
  const std::string text =
      "# import = /not/this\n"
      "  Import\t=  /var/mail/mail.in \r\n"
      "callsign = N0BBS\n"
      "\n"
      "a note without an equals sign\n"
      "server = REQDIR reqdir Directory\n"
      "SERVER = KEPSRV\t/usr/bin/kepsrv  Satellite enquiry server \t\n"
      "server = KEPS2 kepsrv Another\n"
      "sdir =\t/srv/fbb \r\n"
      "import = /var/mail/mail.in";
  const bbs::FbbConf conf = bbs::ParseFbbConf(text);
  ASSERT_EQ(conf.lines.size(), 10u);
  EXPECT_FALSE(conf.endsInLineFeed);
  EXPECT_EQ(conf.lines[1].text, "  Import\t=  /var/mail/mail.in \r");
  EXPECT_EQ(conf.lines[1].key, "IMPORT");
  // Blanks before the value go, but the blank and the CR after it stay, unlike in the key, which
  // is trimmed and put in capitals.
  EXPECT_EQ(conf.lines[1].value, "/var/mail/mail.in \r");
  // A comment, an empty line and a line without an equals sign keep their place in the list with
  // an empty key, so no lookup by key finds them.
  for (std::size_t i : {0, 3, 4}) EXPECT_EQ(conf.lines[i].key, "") << conf.lines[i].text;
  // The last import line is the one taken; sdir and server lose their unseen ends.
  EXPECT_EQ(bbs::ImportPath(conf), "/var/mail/mail.in");
  // Read from a file without its lines kept, the same.
  const std::string path = "/tmp/kepsrv-fbb-conf-test-" + std::to_string(::getpid());
  // The second text starts its addition with an LF to close the unfinished last line, and its
  // later import line has to win. The third has no import line, so both readers must agree on the
  // default.
  for (const std::string& written :
       {text, text + "\nIMPORT\t= /other/mail.in\r\n", std::string("# none\n")}) {
    // Binary mode writes the CR and LF bytes exactly as given, which the comparison depends on.
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(written.data(), 1, written.size(), file), written.size());
    std::fclose(file);
    std::string import;
    std::string reason;
    ASSERT_TRUE(bbs::ReadImportPath(path, import, reason)) << reason;
    EXPECT_EQ(import, bbs::ImportPath(bbs::ParseFbbConf(written)));
  }
  std::remove(path.c_str());
  EXPECT_EQ(*bbs::LastValue(conf, "CALLSIGN"), "N0BBS");
  // A missing key gives a null pointer, so a caller must test the result before reading through
  // it.
  EXPECT_EQ(bbs::LastValue(conf, "PORT"), nullptr);
  EXPECT_EQ(bbs::ServerFolder(conf), "/srv/fbb");
  // Of the two lines here whose command is kepsrv, the first is given. Its inner tab and double
  // blank stay; the blank and tab at its end go.
  EXPECT_EQ(bbs::KepsrvServer(conf), "KEPSRV\t/usr/bin/kepsrv  Satellite enquiry server");

  // The command has to be kepsrv itself: kepsrv.sh does not count as a line that runs it.
  const bbs::FbbConf bare = bbs::ParseFbbConf("server = KEPS kepsrv.sh x\n");
  EXPECT_TRUE(bare.endsInLineFeed);
  EXPECT_EQ(bbs::ImportPath(bare), bbs::kFbbImportDefault);
  EXPECT_EQ(bbs::ServerFolder(bare), "");
  EXPECT_EQ(bbs::KepsrvServer(bare), "");
  // An empty text has no lines at all, not one empty line.
  EXPECT_TRUE(bbs::ParseFbbConf("").lines.empty());
}

TEST(FbbConf, TheBbsCallsignLocatorAndDataFolder) {
  const bbs::FbbConf conf =
      bbs::ParseFbbConf("callsign = f6fbb.fmlr.fra.eu \nqraloc = JN03QL\r\ndata = /var/fbb \n");
  // The callsign ends at the first dot and is put in capitals: f6fbb.fmlr.fra.eu gives F6FBB.
  EXPECT_EQ(bbs::BbsCallsign(conf), "F6FBB");
  EXPECT_EQ(bbs::BbsLocator(conf), "JN03QL");
  EXPECT_EQ(bbs::DataFolder(conf), "/var/fbb");
  const bbs::FbbConf bare = bbs::ParseFbbConf("# none\n");
  EXPECT_EQ(bbs::BbsCallsign(bare), "");
  EXPECT_EQ(bbs::DataFolder(bare), bbs::kFbbDataDefault);
}

TEST(FbbConf, TheKepsrvServerLineAddedOnceAndTakenOutAgain) {
  const std::string line = std::string(bbs::kKepsrvServerLine);
  // The rows cover where the line goes: after the last of several server lines, even when others
  // follow; at the end when the only server line is a comment; after a last line that lacks its
  // LF; and into an empty text.
  const struct {
    const char* text;
    std::string added;  // the text with the line added
  } cases[] = {
      {"a = 1\nserver = REQDIR reqdir x\nserver = WP wp y\r\nb = 2\n",
       "a = 1\nserver = REQDIR reqdir x\nserver = WP wp y\r\n" + line + "\nb = 2\n"},
      {"a = 1\n# server = X kepsrv\n", "a = 1\n# server = X kepsrv\n" + line + "\n"},
      {"a = 1", "a = 1\n" + line + "\n"},
      {"", line + "\n"},
  };
  for (const auto& c : cases) {
    bbs::FbbConf conf = bbs::ParseFbbConf(c.text);
    EXPECT_EQ(bbs::FbbConfText(conf), c.text) << "read and written back alike";
    EXPECT_TRUE(bbs::AddKepsrvServer(conf));
    EXPECT_EQ(bbs::FbbConfText(conf), c.added);
    // The second call finds the line just added and returns false, which is what keeps a repeated
    // setup from adding another.
    EXPECT_FALSE(bbs::AddKepsrvServer(conf)) << "only once";
    EXPECT_EQ(bbs::RemoveKepsrvServers(conf), 1u);
    // A last line without its LF got one when the server line followed it.
    const std::string text = c.text;
    EXPECT_EQ(bbs::FbbConfText(conf), text == "a = 1" ? text + "\n" : text);
  }
  // Every line that runs kepsrv goes, whatever its name or path; a last one keeps the LF
  // before it.
  bbs::FbbConf conf = bbs::ParseFbbConf(
      "server = REQDIR reqdir x\nserver = SAT /usr/bin/kepsrv y\nSERVER=KEPSRV kepsrv z");
  EXPECT_EQ(bbs::RemoveKepsrvServers(conf), 2u);
  EXPECT_EQ(bbs::FbbConfText(conf), "server = REQDIR reqdir x\n");
  EXPECT_EQ(bbs::RemoveKepsrvServers(conf), 0u);
}

TEST(FbbConf, AValueThatEndsUnseenIsShownQuotedWithItsEndNamed) {
  const struct {
    const char* value;
    const char* shown;
  } cases[] = {
      {"/var/mail/mail.in", "/var/mail/mail.in"},
      {"/var/my mail/mail.in", "/var/my mail/mail.in"},
      {"/m/mail.in ", "'/m/mail.in ' (ends in a blank)"},
      {"/m/mail.in\r", "'/m/mail.in\\r' (ends in a CR)"},
      {"/m/mail.in\t  ", "'/m/mail.in\\t  ' (ends in a tab and 2 blanks)"},
      {"/m/mail.in \t\r", "'/m/mail.in \\t\\r' (ends in a blank, a tab and a CR)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bbs::ShownValue(c.value), c.shown);
    // EndsUnseen must be true exactly for the values that are shown changed. A blank inside a
    // path, as in /var/my mail, does not count.
    EXPECT_EQ(bbs::EndsUnseen(c.value), std::string(c.value) != c.shown) << c.value;
  }
}

TEST(FbbConf, TheServerFolderIsTheCurrentDirectory) {
  const std::string here = platform::CurrentFolder();
  EXPECT_TRUE(bbs::InServerFolder(here + "/MAIL.IN"));
  EXPECT_TRUE(bbs::InServerFolder(here + "/in/mail.in"));
  // A sibling folder whose name merely begins with this folder's name is outside: for /srv/fbb,
  // the path /srv/fbb2/mail.in shares the leading text but not the folder.
  EXPECT_FALSE(bbs::InServerFolder(here + "2/mail.in"));
  EXPECT_FALSE(bbs::InServerFolder(platform::FolderOf(here) + "/mail.in"));
}

}  // namespace
