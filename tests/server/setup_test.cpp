// SPDX-License-Identifier: GPL-2.0-or-later
// kepsrv --setup on small BBS trees: a fresh one, one set up already, a sysop's own
// KEPSRV.CFG, the database's states, --dry-run, --remove and the mistakes that stop it.
#include "server/setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "support/scratch_dir.h"

namespace {

using testing_support::FileExists;
using testing_support::Listing;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Must stay above kShippedConfig, which is built from it: constants in one file are initialised in
// the order they are written.
const std::string kSource = KEPSRV_SOURCE_DIR;
const std::string kShippedConfig = ReadFile(kSource + "/examples/fbb/KEPSRV.CFG");

// A fresh BBS under the scratch folder ROOT: fbb.conf as made from FBB's sample (callsign,
// locator, a REQDIR server line, data ROOT/fbb, import ROOT/fbb/mail/mail.in, sdir ROOT/srv),
// the empty satel.dat its daemon leaves, and the package's KEPSRV.CFG in the server folder.
class SetupTest : public testing_support::ScratchTest {
 public:
  // The base class comes first because it provides the scratch folder whose path root takes, and
  // root must be set before FreshFbbConf puts it into fbb.conf. The folders are listed parents
  // first, as mkdir makes one level at a time.
  void SetUp() override {
    ScratchTest::SetUp();
    root = dir.path;
    for (const char* folder : {"fbb", "fbb/sat", "fbb/mail", "srv"}) ::mkdir(folder, 0777);
    WriteFile("fbb.conf", FreshFbbConf());
    WriteFile("fbb/sat/satel.dat", "");
    WriteFile("srv/KEPSRV.CFG", kShippedConfig);
  }

  // The callsign is in lower case and has a hierarchical address after it, so the tests that
  // expect N0BBS also show that setup cuts it at the first dot and turns it to capitals.
  std::string FreshFbbConf() const {
    return "# FBB Set-up file\nversion = FBB7.0.11\ncallsign = n0bbs.fmlr.fra.eu\n"
           "qraloc = JO62QM\n#        Name    Filename   Information\n"
           "server = REQDIR  reqdir     Directory request\n\ndata = " +
           root + "/fbb\nsdir = " + root + "/srv\nimport = " + root +
           "/fbb/mail/mail.in\n# End of fbb.conf file\n";
  }

  // Every file of the tree, named, with its bytes.
  std::string Tree() const {
    // A snapshot to compare before and after a run. The listings reveal any file that was added or
    // removed, such as a new KEPSRV.CFG.bak, and the contents of the four named files reveal a
    // change within them.
    std::string tree;
    for (const char* folder : {"", "/fbb", "/fbb/sat", "/fbb/mail", "/srv"}) {
      const std::string path = root + folder;
      tree += path + ":\n" + Listing(path);
      for (const char* name : {"fbb.conf", "KEPSRV.CFG", "satel.dat", "fbb.conf.bak"}) {
        if (FileExists(path + "/" + name)) tree += ReadFile(path + "/" + name);
      }
    }
    return tree;
  }

  // Runs the setup in ROOT/srv, the scratch folder's name shown as ROOT in its lines.
  server::SetupOutcome Setup(bool dryRun = false, bool remove = false,
                             const std::string& fbbConf = "fbb.conf", bool folderGiven = true) {
    // Setup works on the current folder when one is given, so the test steps into srv for the call
    // and back to root afterwards; the relative names in the tests depend on being back.
    EXPECT_EQ(::chdir((root + "/srv").c_str()), 0);
    // The fields are filled by position, and several neighbours are bools, so a swapped pair would
    // still compile.
    server::SetupOutcome outcome =
        server::SetUpServerFolder({root + "/" + fbbConf, false, folderGiven, dryRun, remove,
                                   kSource + "/examples/AMATEUR.XML", KEPSRV_SATDAT});
    EXPECT_EQ(::chdir(root.c_str()), 0);
    text.clear();
    for (const std::string& line : outcome.lines) text += line + "\n";
    // Each pass searches from the start again. It ends because "ROOT" does not contain the
    // absolute path it replaces.
    for (std::size_t at; (at = text.find(root)) != std::string::npos;) {
      text.replace(at, root.size(), "ROOT");
    }
    return outcome;
  }

  std::string root;
  std::string text;  // the last setup's lines
};

// The line setup is expected to add, with its exact spacing, since fbb.conf is compared as a
// whole.
const std::string kServerLine = "server = KEPSRV  kepsrv     Satellite enquiry server\n";

TEST_F(SetupTest, AFreshBbsIsSetUpOnceAndASecondRunChangesNothing) {
  const std::string fresh = ReadFile("fbb.conf");
  const server::SetupOutcome outcome = Setup();
  EXPECT_FALSE(outcome.failed) << text;
  // The server line after the sample's, the old file kept.
  std::string expected = fresh;
  // The end of the sample's only server line; the new line must follow it directly, before the
  // empty line and the data line.
  const std::string after = "Directory request\n";
  expected.insert(expected.find(after) + after.size(), kServerLine);
  EXPECT_EQ(ReadFile("fbb.conf"), expected);
  EXPECT_EQ(ReadFile("fbb.conf.bak"), fresh);
  // KEPSRV.CFG: fbb.conf's values in the shipped file's lines, the locator set in place of
  // the sample's commented one; every other line as shipped.
  std::string config = kShippedConfig;
  // Each pair replaces the first match only. The callsign and the locator are matched with their
  // line end, and the callsign with its indent as well, so that the line with the value is hit
  // rather than a mention elsewhere.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"/var/lib/ax25/fbb/sat/satel.dat", root + "/fbb/sat/satel.dat"},
           {"/var/lib/ax25/fbb/mail/mail.in", root + "/fbb/mail/mail.in"},
           {"  N0CALL\n", "  N0BBS\n"},
           {"; locator=JO62QM\n", "locator=JO62QM\n"}}) {
    // Stops the test with the missing text named if the shipped file has changed; replace() would
    // otherwise throw on npos.
    ASSERT_NE(config.find(from), std::string::npos) << from;
    config.replace(config.find(from), from.size(), to);
  }
  EXPECT_EQ(ReadFile("srv/KEPSRV.CFG"), config);
  EXPECT_EQ(ReadFile("srv/KEPSRV.CFG.bak"), kShippedConfig);
  // The empty database built from the shipped sets, 19 records of 138 bytes.
  EXPECT_EQ(ReadFile("fbb/sat/satel.dat").size(), 19u * 138u);
  // The check ends at "from " because the source's path lies outside ROOT and differs between
  // machines.
  EXPECT_NE(text.find("built: database ROOT/fbb/sat/satel.dat from "), std::string::npos) << text;

  ::unlink("fbb.conf.bak");
  ::unlink("srv/KEPSRV.CFG.bak");
  // The backups were removed just before, so if the second run replaced a file again, a new backup
  // would show up in the listing.
  const std::string before = Tree();
  EXPECT_FALSE(Setup().failed) << text;
  EXPECT_EQ(Tree(), before);
  // The whole text is compared, so the second run must report exactly these three steps, in this
  // order, and no change.
  EXPECT_EQ(text,
            "unchanged: configuration ROOT/srv/KEPSRV.CFG holds fbb.conf's values already\n"
            "unchanged: fbb.conf ROOT/fbb.conf declares server = KEPSRV  kepsrv     Satellite "
            "enquiry server\n"
            "unchanged: database ROOT/fbb/sat/satel.dat holds 2622 bytes\n");
}

// Calls SetUpServerFolder itself, since the Setup helper would step into srv first and so hide
// which folder was chosen.
TEST_F(SetupTest, WithoutAFolderNamedFbbConfsSdirIsSetUp) {
  ASSERT_EQ(::mkdir("elsewhere", 0777), 0);
  ASSERT_EQ(::chdir("elsewhere"), 0);
  const server::SetupOutcome outcome =
      server::SetUpServerFolder({root + "/fbb.conf", false, false, false, false,
                                 kSource + "/examples/AMATEUR.XML", KEPSRV_SATDAT});
  EXPECT_FALSE(outcome.failed);
  // The outcome is used directly here, so the real path is expected and not ROOT.
  EXPECT_EQ(outcome.lines.at(0), "the server folder: fbb.conf's sdir " + root + "/srv");
  // With a null buffer the C library allocates one of the right size, which is why it is freed
  // below. The check shows that setup has moved the process into the sdir folder and left it
  // there.
  char* here = ::getcwd(nullptr, 0);
  EXPECT_EQ(std::string(here != nullptr ? here : ""), root + "/srv");
  std::free(here);
  // Absolute paths from here on, as the current folder is no longer root.
  EXPECT_NE(ReadFile(root + "/srv/KEPSRV.CFG").find("\n  N0BBS\n"), std::string::npos);
  // The folder the run was started in must not have received any file.
  EXPECT_EQ(Listing(root + "/elsewhere"), "");
  ASSERT_EQ(::chdir(root.c_str()), 0);
}

TEST_F(SetupTest, TheSysopsOwnLinesAndChoicesAreKept) {
  // CR LF lines, comments, a help file and a reply size of the sysop's, settings already set
  // (a locator among them), a note: only the database, the import file and the callsign change.
  const std::string mine =
      "; my BBS\r\n  SATEL.DAT\r\n# the import\r\nMAIL.IN\r\n/srv/MYHELP.TXT\r\n"
      "   G0ABC\r\n9000\r\npasses=on\r\nLocator = IO91\r\nnote: see the wiki\r\n";
  WriteFile("srv/KEPSRV.CFG", mine);
  EXPECT_FALSE(Setup().failed) << text;
  // Only the three values differ: indents, CR LFs, both kinds of comment line and the order stay.
  // Locator stays IO91 although fbb.conf has JO62QM, and its capital L does not lead to a second
  // locator line.
  EXPECT_EQ(ReadFile("srv/KEPSRV.CFG"),
            "; my BBS\r\n  " + root + "/fbb/sat/satel.dat\r\n# the import\r\n" + root +
                "/fbb/mail/mail.in\r\n/srv/MYHELP.TXT\r\n   N0BBS\r\n9000\r\npasses=on\r\n"
                "Locator = IO91\r\nnote: see the wiki\r\n");
  EXPECT_EQ(ReadFile("srv/KEPSRV.CFG.bak"), mine);
  EXPECT_NE(text.find("configuration ROOT/srv/KEPSRV.CFG: the callsign (line 6): 'G0ABC' "
                      "becomes 'N0BBS'\n"),
            std::string::npos)
      << text;
}

TEST_F(SetupTest, AReplacedFileKeepsItsModeAndForRootItsOwner) {
  // Two unusual modes that differ from each other, so a file made anew with common default
  // permissions would not match either by chance.
  ASSERT_EQ(::chmod("fbb.conf", 0640), 0);
  ASSERT_EQ(::chmod("srv/KEPSRV.CFG", 0604), 0);
  // Only root may give a file to another user, so the ownership part is left out for anyone else.
  // User and group differ so that a mix-up of the two would show.
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(::chown("fbb.conf", 4321, 4322), 0);
  }
  EXPECT_FALSE(Setup().failed) << text;
  struct stat info;
  ASSERT_EQ(::stat("fbb.conf", &info), 0);
  // The mask drops the file type bits that stat returns in the same field.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (asRoot) {
    EXPECT_EQ(std::make_pair(info.st_uid, info.st_gid), std::make_pair(4321u, 4322u));
  }
  ASSERT_EQ(::stat("srv/KEPSRV.CFG", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
}

TEST_F(SetupTest, KepsrvCfgWrittenWhereItIsMissingShortOrALink) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* written;  // the file that holds the values afterwards
  };
  // In the second case the last value has no line end, so the lines added after it must not run on
  // from it. In the third, the link leads to an empty file, which has no values at all.
  const std::vector<Case> cases = {
      {"missing", [] { ::unlink("srv/KEPSRV.CFG"); }, "srv/KEPSRV.CFG"},
      {"two values and no last LF", [] { WriteFile("srv/KEPSRV.CFG", "; short\nA.DAT\nB.IN"); },
       "srv/KEPSRV.CFG"},
      {"a link to the package's file",
       [] {
         ::mkdir("etc", 0777);
         WriteFile("etc/KEPSRV.CFG", "");
         ::unlink("srv/KEPSRV.CFG");
         EXPECT_EQ(::symlink("../etc/KEPSRV.CFG", "srv/KEPSRV.CFG"), 0);
       },
       "etc/KEPSRV.CFG"},
  };
  for (const Case& c : cases) {
    // A new tree for each case, as each change and each setup alters the one it works on; TearDown
    // at the end of the loop is its counterpart.
    SetUp();
    c.change();
    EXPECT_FALSE(Setup().failed) << c.what << ":\n" << text;
    // The first three values given by fbb.conf are filled in, while the help file and the size,
    // which it does not give, come out as KEPSRV.HLP and 4567. The locator follows as a setting
    // after the five.
    const std::string values = root + "/fbb/sat/satel.dat\n" + root +
                               "/fbb/mail/mail.in\nKEPSRV.HLP\nN0BBS\n4567\nlocator=JO62QM\n";
    const std::string written = ReadFile(c.written);
    // Compares the end of the file, since comments may stand before the values. The min() keeps
    // the unsigned subtraction from wrapping round when the file is shorter than expected.
    EXPECT_EQ(written.substr(written.size() - std::min(written.size(), values.size())), values)
        << c.what << ":\n"
        << written;
    if (std::string(c.what) == "two values and no last LF") {
      // rfind from position 0 tests for a prefix: the comment is kept and the new path stands in
      // the place of A.DAT, not after it.
      EXPECT_EQ(written.rfind("; short\n" + root + "/fbb/sat/satel.dat\n", 0), 0u) << written;
    }
    if (std::string(c.what) == "a link to the package's file") {
      // lstat looks at the link itself, where stat would follow it. Renaming a new file over the
      // link's name would have left a plain file here.
      struct stat info;
      EXPECT_EQ(::lstat("srv/KEPSRV.CFG", &info), 0);
      EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is kept";
      // The backup lies beside the file that was really changed, not beside the link.
      EXPECT_TRUE(FileExists("etc/KEPSRV.CFG.bak"));
    }
    TearDown();
  }
}

TEST_F(SetupTest, TheDatabaseIsBuiltOnlyWhenMissingOrEmpty) {
  ::unlink("fbb/sat/satel.dat");
  EXPECT_FALSE(Setup().failed) << text;
  EXPECT_EQ(ReadFile("fbb/sat/satel.dat").size(), 19u * 138u);
  // One of the BBS's own is kept as it is, whatever it holds.
  WriteFile("fbb/sat/satel.dat", std::string(150, 'x'));
  // 150 bytes of "x" are no whole number of 138-byte records, yet the run succeeds: any file that
  // is not empty is left as it is, without a check of its contents.
  EXPECT_FALSE(Setup().failed) << text;
  EXPECT_EQ(ReadFile("fbb/sat/satel.dat"), std::string(150, 'x'));
  // Without its folder it cannot be built; the other steps are done.
  ::unlink("fbb/sat/satel.dat");
  ::rmdir("fbb/sat");
  // Setup does not create the missing folder itself but reports it and counts the run as failed.
  EXPECT_TRUE(Setup().failed);
  EXPECT_NE(text.find("ERROR: database ROOT/fbb/sat/satel.dat: no folder ROOT/fbb/sat (the "
                      "BBS's daemon makes its folders on its first start"),
            std::string::npos)
      << text;
}

TEST_F(SetupTest, DryRunShowsEveryChangeAndWritesNothing) {
  const std::string before = Tree();
  EXPECT_FALSE(Setup(true).failed) << text;
  EXPECT_EQ(Tree(), before);
  // The old and new values are shown with the line they stand in, so lines added to or removed
  // from the shipped KEPSRV.CFG above them change the numbers 10 and 24.
  for (const char* line :
       {"would change: configuration ROOT/srv/KEPSRV.CFG: the database (line 10): "
        "'/var/lib/ax25/fbb/sat/satel.dat' becomes 'ROOT/fbb/sat/satel.dat'\n",
        "would change: configuration ROOT/srv/KEPSRV.CFG: the callsign (line 24): 'N0CALL' "
        "becomes 'N0BBS'\n",
        "would change: fbb.conf ROOT/fbb.conf: added 'server = KEPSRV  kepsrv     Satellite "
        "enquiry server'\n",
        "would build: database ROOT/fbb/sat/satel.dat from ", "--dry-run: nothing was written\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

TEST_F(SetupTest, RemoveTakesEveryKepsrvServerLineOutAndNothingElse) {
  // The second line to go is named SAT, is written in capitals, gives kepsrv with its path and has
  // no line end. It must be found by the program it runs and not by the server's name.
  const std::string conf =
      "callsign = N0BBS\nserver = KEPSRV  kepsrv     Satellite enquiry "
      "server\nserver = REQDIR reqdir Directory\nSERVER=SAT /usr/bin/kepsrv x";
  WriteFile("fbb.conf", conf);
  const std::string config = ReadFile("srv/KEPSRV.CFG");
  EXPECT_FALSE(Setup(false, true).failed) << text;
  EXPECT_EQ(ReadFile("fbb.conf"), "callsign = N0BBS\nserver = REQDIR reqdir Directory\n");
  EXPECT_EQ(ReadFile("fbb.conf.bak"), conf);
  // Removal touches fbb.conf alone: the configuration keeps its bytes, and the empty database is
  // not built.
  EXPECT_EQ(ReadFile("srv/KEPSRV.CFG"), config);
  EXPECT_EQ(ReadFile("fbb/sat/satel.dat"), "");
  EXPECT_NE(text.find("server lines that run kepsrv taken out"), std::string::npos) << text;
  // A second removal finds nothing to take out, which is reported as unchanged and is no failure.
  EXPECT_FALSE(Setup(false, true).failed);
  EXPECT_EQ(text, "unchanged: fbb.conf ROOT/fbb.conf declares no server that runs kepsrv\n");
}

TEST_F(SetupTest, WhatStopsItBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    // The change is handed the fixture because one case needs root to write its import path.
    std::function<void(SetupTest&)> change;
    bool folderGiven;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"no fbb.conf", [](SetupTest&) { ::unlink("fbb.conf"); }, true,
       "ERROR: cannot read fbb.conf ROOT/fbb.conf (No such file or directory): make it from "
       "FBB's sample /usr/share/doc/fbb/examples/fbb.conf.sample as README.md's Install into "
       "FBB says, or set FBBCONF to the one the BBS reads\n"},
      {"an import that ends in a CR",
       [](SetupTest& t) {
         // Only the import line ends in CR LF, so the CR becomes part of the path. The message
         // shows it as the two characters \r to make it visible.
         WriteFile("fbb.conf", "callsign = N0BBS\nimport = " + t.root + "/fbb/mail/mail.in\r\n");
       },
       true, "import = 'ROOT/fbb/mail/mail.in\\r' (ends in a CR), a name KEPSRV.CFG cannot hold"},
      {"no folder named, and fbb.conf's sdir is none",
       [](SetupTest&) { WriteFile("fbb.conf", "callsign = N0BBS\nsdir = /no/such/fbb\n"); }, false,
       "ERROR: fbb.conf's sdir /no/such/fbb, the server folder: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    c.change(*this);
    // Taken after the change, since the change itself alters the tree; what is compared is the
    // effect of the setup alone.
    const std::string before = Tree();
    const server::SetupOutcome outcome = Setup(false, false, "fbb.conf", c.folderGiven);
    // These cases are expected to be fatal, unlike the missing database folder above, where failed
    // is set and the other steps are still done.
    EXPECT_TRUE(outcome.fatal) << c.what;
    EXPECT_NE(text.find(c.line), std::string::npos) << c.what << ":\n" << text;
    EXPECT_EQ(Tree(), before) << c.what;
    TearDown();
  }
}

}  // namespace
