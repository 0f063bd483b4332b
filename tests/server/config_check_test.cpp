// SPDX-License-Identifier: GPL-2.0-or-later
// kepsrv --check on small server folders: one that a run would deliver from, then each
// mistake alone, named in its line; nothing is ever written.
#include "server/config_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "bbs/extended_settings.h"
#include "satdb/record_layout.h"
#include "support/scratch_dir.h"
#include "support/wide_record.h"

namespace {

using testing_support::Listing;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Builds a small BBS in a scratch folder, runs the server folder check on it and compares the
// findings as text. SetUp lays out a folder without mistakes, a test or table case then alters
// files or the configuration, and Check runs from inside the server folder, returning the finding
// lines and leaving the delivery verdict in deliver. That verdict belongs to the latest Check, so
// it has to be read before the next one. Relative paths in the tests count on the scratch root
// being the current directory, which Check restores before it returns.
const std::string kRealDatabase =
    std::string(KEPSRV_SOURCE_DIR) + "/tests/data/real-2018/SATEL.DAT";
// 1 February 2018 00:00 UTC, within 30 days of the real database's newest epoch (21 January).
constexpr double kFebruary2018 = 2458150.5;

// A BBS laid out under the scratch folder: ROOT/fbb.conf, ROOT/mail/, ROOT/sat/satel.dat and
// the server folder ROOT/srv/, the current directory while the check runs.
class ConfigCheckTest : public testing_support::ScratchTest {
 public:
  // Lays out the good folder under the current directory, which is the scratch root once the base
  // SetUp has run. The run log and mail.in are deliberately left uncreated, so the check has to
  // judge both without the files being there.
  void SetUp() override {
    ScratchTest::SetUp();
    // Set before the files are written, since fbb.conf and KEPSRV.CFG both hold absolute paths
    // built from it.
    root = dir.path;
    ::mkdir("mail", 0777);
    ::mkdir("sat", 0777);
    ::mkdir("srv", 0777);
    // The spacing is uneven on purpose: a tab inside the server line, and an indented sdir with a
    // tab before its "=" and a blank after its value. None of this may raise a finding, whereas a
    // blank after the import value counts as part of the file name.
    WriteFile("fbb.conf",
              "# the BBS\ncallsign = N0BBS\nserver = REQDIR reqdir Directory\n"
              "server = KEPSRV\tkepsrv  Satellite enquiry server\nimport = " +
                  root + "/mail/mail.in\n  sdir\t=  " + root + "/srv \n");
    // A copy, so that cases can cut, empty or unlink the database without touching the test data.
    WriteFile("sat/satel.dat", ReadFile(kRealDatabase));
    WriteFile("srv/KEPSRV.HLP", "help\r\n");
    Configure(root + "/mail/mail.in");
  }

  // Replaces the whole configuration, whose lines count by position: a comment, then database,
  // import file, help file, callsign and reply limit. Settings are appended as given, so each
  // needs its own CR LF; an empty string leaves the file without extended settings.
  void Configure(const std::string& import, const std::string& callsign = "N0BBS",
                 const std::string& settings = "") {
    // The help file is named without a folder, so it is found only because the check runs with srv
    // as its current directory; the finding then shows it as ROOT/srv/KEPSRV.HLP.
    WriteFile("srv/KEPSRV.CFG", "; for FBB\r\n" + root + "/sat/satel.dat\r\n" + import +
                                    "\r\nKEPSRV.HLP\r\n" + callsign + "\r\n4567\r\n" + settings);
  }

  // The check's lines in the server folder; the folders must be as they were after it.
  std::string Check(double now = kFebruary2018, const std::string& fbbConf = "fbb.conf") {
    // Taken before the check so that a log or an import file it created would show as a difference
    // afterwards.
    const std::string before = Listing(root) + Listing(root + "/srv") + Listing(root + "/mail");
    // The check is not told where KEPSRV.CFG is; it looks in the current directory. For the same
    // reason fbb.conf is passed below with its full path.
    EXPECT_EQ(::chdir((root + "/srv").c_str()), 0);
    std::vector<server::Finding> findings =
        server::CheckServerFolder({root + "/" + fbbConf, false, now, elements});
    // Goes back even though the paths below are absolute: callers write to names such as
    // srv/KEPSRV.CFG between two checks, and those would otherwise land under srv/srv.
    EXPECT_EQ(::chdir(root.c_str()), 0);
    EXPECT_EQ(Listing(root) + Listing(root + "/srv") + Listing(root + "/mail"), before);
    // Kept beside the text because the verdict depends on the findings together, not on the one
    // line a test looks for.
    deliver = server::RunWouldDeliver(findings);
    std::string text;
    for (const server::Finding& finding : findings) {
      text += server::FindingLine(finding) + "\n";
    }
    // The scratch folder's name changes from run to run.
    for (std::size_t at; (at = text.find(root)) != std::string::npos;) {
      // Searching from the start again each time still ends, because ROOT cannot contain the
      // absolute path it replaces.
      text.replace(at, root.size(), "ROOT");
    }
    return text;
  }

  // Absolute path of the scratch folder, set anew by every SetUp, so a copy kept from before a
  // SetUp names the wrong folder.
  std::string root;
  std::string elements;  // the element sets installed with kepsrv: none unless a test says
  bool deliver = false;
};

// Compares the complete text, so the order of the findings is fixed too, and a new or an
// additional finding has to be added here. At the default time the newest epoch is about ten days
// old, which is why no age warning appears.
TEST_F(ConfigCheckTest, AFolderARunWouldDeliverFrom) {
  EXPECT_EQ(Check(),
            "ok: configuration ROOT/srv/KEPSRV.CFG\n"
            "ok: fbb.conf ROOT/fbb.conf: import = ROOT/mail/mail.in\n"
            "ok: fbb.conf: server = KEPSRV\tkepsrv  Satellite enquiry server\n"
            "ok: import file ROOT/mail/mail.in, fbb.conf's import, in a writable folder\n"
            "ok: database ROOT/sat/satel.dat: 150 records of 138 bytes, newest epoch "
            "21 Jan 2018 @ 22:50:32z\n"
            "ok: help file ROOT/srv/KEPSRV.HLP\n"
            "ok: callsign N0BBS\n"
            "ok: maximum reply size 4567 bytes\n"
            "ok: run log ROOT/srv/KEPSRV.LOG\n"
            "ok: no extended settings: each keeps its default (" +
                std::string(bbs::KnownSettingNames()) + ")\n");
  EXPECT_TRUE(deliver);
}

// Each case changes the good folder in one way; its line must appear in the check's text.
TEST_F(ConfigCheckTest, EachMistakeIsNamed) {
  // One row of the table: a label for failure messages, the change made to a fresh good folder,
  // the text to look for, and the verdict expected.
  struct Case {
    const char* what;
    // Gets the fixture as an argument because the table is built once, while root changes with the
    // SetUp of each case. A lambda has to read t.root when it runs; a path captured while the
    // table was built would point at an earlier folder.
    std::function<void(ConfigCheckTest&)> change;
    // Searched for as a substring, so it may begin or stop in the middle of a line, or span two
    // lines that must then follow each other directly.
    const char* line;
    // Not implied by the line above it: an "ok" line may be expected where another finding stops
    // delivery, and the lost KEPSRV.CFG gives a warning and still must not deliver.
    bool deliver;
  };
  const Case cases[] = {
      {"relative import", [](ConfigCheckTest& t) { t.Configure("MAIL.IN"); },
       "ERROR: import file MAIL.IN is relative: replies go to ROOT/srv/MAIL.IN, which FBB never "
       "reads; give the path of fbb.conf's import, ROOT/mail/mail.in\n",
       false},
      {"import in the server folder",
       [](ConfigCheckTest& t) { t.Configure(t.root + "/srv/mail.in"); },
       "ERROR: import file ROOT/srv/mail.in lies in the server folder, where FBB never reads "
       "replies; give the path of fbb.conf's import, ROOT/mail/mail.in\n",
       false},
      {"DOS-habit upper case", [](ConfigCheckTest& t) { t.Configure(t.root + "/mail/MAIL.IN"); },
       "ERROR: import file ROOT/mail/MAIL.IN is not fbb.conf's import ROOT/mail/mail.in byte for "
       "byte: FBB reads that file only\n",
       false},
      // FBB imports a file whose name ends as fbb.conf's import value does.
      {"fbb.conf's import ends in a blank",
       [](ConfigCheckTest& t) { WriteFile("fbb.conf", "import = " + t.root + "/mail/mail.in \n"); },
       "ERROR: import file ROOT/mail/mail.in is not fbb.conf's import 'ROOT/mail/mail.in ' (ends "
       "in a blank) byte for byte: FBB reads that file only; end fbb.conf's import line at the "
       "name, then restart the BBS's daemon\n",
       false},
      {"fbb.conf's import ends in a tab and blanks",
       [](ConfigCheckTest& t) {
         // The tab after "=" is dropped, but the tab and two blanks after the name stay in the
         // value. The configuration names the file without them, so the two differ and nothing
         // would be delivered, although the line looked for is an "ok" one.
         WriteFile("fbb.conf", "import =\t" + t.root + "/mail/mail.in\t  \n");
       },
       "ok: fbb.conf ROOT/fbb.conf: import = 'ROOT/mail/mail.in\\t  ' (ends in a tab and 2 "
       "blanks)\n",
       false},
      {"fbb.conf's lines end in CR LF",
       [](ConfigCheckTest& t) {
         // Only LF ends a line of fbb.conf, so the CR becomes the last byte of the import value
         // and the comparison with the configured name fails.
         WriteFile("fbb.conf",
                   "import = " + t.root + "/mail/mail.in\r\nsdir = " + t.root + "/srv\r\n");
       },
       "is not fbb.conf's import 'ROOT/mail/mail.in\\r' (ends in a CR) byte for byte: FBB "
       "reads that file only; save fbb.conf with lines ended in LF alone, then restart the BBS's "
       "daemon\n",
       false},
      {"fbb.conf's import given without blanks",
       [](ConfigCheckTest& t) { WriteFile("fbb.conf", "import=" + t.root + "/mail/mail.in\n"); },
       "ok: import file ROOT/mail/mail.in, fbb.conf's import, in a writable folder\n", true},
      {"fbb.conf a FIFO that nobody writes",
       [](ConfigCheckTest&) {
         ::unlink("fbb.conf");
         // Opening a FIFO for reading normally blocks until a writer appears, so a check that
         // opened it like a plain file would hang here. The import file is then judged by FBB's
         // usual name mail.in, which it has, and delivery stays possible.
         EXPECT_EQ(::mkfifo("fbb.conf", 0666), 0);
       },
       "warning: no fbb.conf at ROOT/fbb.conf (it is not a regular file)", true},
      {"import folder missing", [](ConfigCheckTest&) { ::rmdir("mail"); },
       "ERROR: import folder ROOT/mail: No such file or directory\n", false},
      {"import folder a file",
       [](ConfigCheckTest& t) {
         // A regular file stands where the folder should be. Both fbb.conf and the configuration
         // are pointed at box/mail.in, so the names agree and the check gets as far as the folder
         // itself.
         WriteFile("box", "");
         WriteFile("fbb.conf", "import = " + t.root + "/box/mail.in\n");
         t.Configure(t.root + "/box/mail.in");
       },
       "ERROR: import folder ROOT/box: not a folder\n", false},
      {"import file a folder", [](ConfigCheckTest&) { ::mkdir("mail/mail.in", 0777); },
       "ERROR: import file ROOT/mail/mail.in: Is a directory\n", false},
      {"database missing", [](ConfigCheckTest&) { ::unlink("sat/satel.dat"); },
       "ERROR: database ROOT/sat/satel.dat: No such file or directory; build it with: satdat "
       "import -o ROOT/sat/satel.dat FILE (element sets: NASA two-line sets or OMM)\n",
       false},
      {"database unreadable",
       [](ConfigCheckTest&) {
         ::unlink("sat/satel.dat");
         // On Linux this file can be opened, but reading it from offset 0 fails with EIO because
         // nothing is mapped at that address. That gives a read error after a successful open. The
         // old database is unlinked first, since symlink does not replace an existing name.
         EXPECT_EQ(::symlink("/proc/self/mem", "sat/satel.dat"), 0);
       },
       "ERROR: database ROOT/sat/satel.dat: Input/output error\n", false},
      {"database empty", [](ConfigCheckTest&) { WriteFile("sat/satel.dat", ""); },
       "ERROR: database ROOT/sat/satel.dat is empty; build it with: satdat import -o "
       "ROOT/sat/satel.dat FILE (element sets: NASA two-line sets or OMM)\n",
       false},
      {"database of no layout's size",
       [](ConfigCheckTest&) {
         // 1000 bytes are 7 records of 138 with 34 left over, or 6 records of 150 with 100 left
         // over, so neither layout divides the size.
         WriteFile("sat/satel.dat", ReadFile(kRealDatabase).substr(0, 1000));
       },
       "ERROR: database ROOT/sat/satel.dat: its 1000 bytes fit neither record layout (138 or 150 "
       "bytes a record)\n",
       false},
      {"wide records read as narrow ones",
       [](ConfigCheckTest&) {
         // Twelve 150-byte records and 132 bytes more: 1932 bytes, 14 records of 138.
         const std::string real = ReadFile(kRealDatabase);
         // Re-encodes the first twelve real records in the wide layout, so the file holds
         // believable elements when it is read 150 bytes at a time.
         std::string wide;
         for (std::size_t i = 0; i < 12; ++i) {
           // A new record for each pass, so nothing decoded from the previous one can carry over.
           satdb::SatRecord record;
           (void)satdb::DecodeRecord(satdb::kDosLayout,
                                     reinterpret_cast<const std::uint8_t*>(real.data()) + i * 138,
                                     record);
           record.epochYear = 2018;  // read from a stored 18 as 1918
           wide += testing_support::WideRecord(record);
         }
         // With the padding the size divides evenly by 138 but leaves 132 over when divided by
         // 150. The size alone therefore points to the narrow layout, and only the contents show
         // that the records are wide.
         WriteFile("sat/satel.dat", wide + std::string(132, '\0'));
       },
       "ERROR: database ROOT/sat/satel.dat is read in records of 138 bytes, but holds 150-byte "
       "ones\n",
       false},
      {"no elements",
       [](ConfigCheckTest&) { WriteFile("sat/satel.dat", std::string(414, '\xff')); },
       "ERROR: database ROOT/sat/satel.dat: its first records hold no satellite elements in "
       "either layout (138 or 150 bytes)\n",
       false},
      {"help missing", [](ConfigCheckTest&) { ::unlink("srv/KEPSRV.HLP"); },
       "ERROR: help file ROOT/srv/KEPSRV.HLP: No such file or directory\n", false},
      {"callsign FBB drops",
       [](ConfigCheckTest& t) { t.Configure(t.root + "/mail/mail.in", "N0BBS-5"); },
       "ERROR: callsign 'N0BBS-5': FBB drops every message signed so (at most six letters and "
       "digits)\n",
       false},
      {"placeholder callsign",
       [](ConfigCheckTest& t) { t.Configure(t.root + "/mail/mail.in", "N0CALL"); },
       "warning: callsign N0CALL is the sample's placeholder: give the BBS's own callsign\n", true},
      {"run log linked into a missing folder",
       [](ConfigCheckTest& t) {
         // The link can be made although ROOT/log does not exist, because symlink stores its
         // target without looking it up. The error then names both the absent target and the
         // folder that cannot be entered.
         EXPECT_EQ(::symlink((t.root + "/log/KEPSRV.LOG").c_str(), "srv/KEPSRV.LOG"), 0);
       },
       "ERROR: run log ROOT/srv/KEPSRV.LOG: a symbolic link to ROOT/log/KEPSRV.LOG, which does "
       "not exist, into the folder ROOT/log: No such file or directory\n",
       false},
      // A run opens its log without creating it through a link.
      {"run log a link to a missing file",
       [](ConfigCheckTest& t) {
         ::mkdir("log", 0777);
         // The same link as in the case before, but now its folder exists. It remains an error,
         // since a run would have to create the log through the link.
         EXPECT_EQ(::symlink((t.root + "/log/KEPSRV.LOG").c_str(), "srv/KEPSRV.LOG"), 0);
       },
       "ERROR: run log ROOT/srv/KEPSRV.LOG: a symbolic link to ROOT/log/KEPSRV.LOG, which does "
       "not exist: a run creates no file through a link\n",
       false},
      {"run log linked to a file that is there",
       [](ConfigCheckTest& t) {
         ::mkdir("log", 0777);
         // With the target in place the link is accepted, and the finding shows the path it leads
         // to rather than the link's own.
         WriteFile("log/KEPSRV.LOG", "");
         EXPECT_EQ(::symlink((t.root + "/log/KEPSRV.LOG").c_str(), "srv/KEPSRV.LOG"), 0);
       },
       "ok: run log ROOT/log/KEPSRV.LOG\n", true},
      {"run log a link loop",
       [](ConfigCheckTest&) { EXPECT_EQ(::symlink("KEPSRV.LOG", "srv/KEPSRV.LOG"), 0); },
       "ERROR: run log ROOT/srv/KEPSRV.LOG: Too many levels of symbolic links\n", false},
      {"import a link loop",
       [](ConfigCheckTest&) {
         // Two links naming each other. Their relative targets are resolved in mail/, so following
         // either goes round until the system gives up with ELOOP.
         EXPECT_EQ(::symlink("loop.in", "mail/mail.in"), 0);
         EXPECT_EQ(::symlink("mail.in", "mail/loop.in"), 0);
       },
       "ERROR: import file ROOT/mail/mail.in: Too many levels of symbolic links\n", false},
      {"import a link into a missing folder",
       [](ConfigCheckTest& t) {
         // Here the import name still equals fbb.conf's byte for byte, so the error comes from
         // following the link, not from comparing names.
         EXPECT_EQ(::symlink((t.root + "/spool/mail.in").c_str(), "mail/mail.in"), 0);
       },
       "ERROR: import file ROOT/mail/mail.in: a symbolic link to ROOT/spool/mail.in, which does "
       "not exist, into the folder ROOT/spool: No such file or directory\n",
       false},
      {"import a link to a missing file",
       [](ConfigCheckTest&) { EXPECT_EQ(::symlink("real.in", "mail/mail.in"), 0); },
       "ERROR: import file ROOT/mail/mail.in: a symbolic link to ROOT/mail/real.in, which does "
       "not exist: a run creates no file through a link\n",
       false},
      {"import linked to a file that is there",
       [](ConfigCheckTest&) {
         // The target is created first, which makes the link usable. Unlike the run log, the
         // import file is still reported under the link's name, the one fbb.conf gives.
         WriteFile("mail/real.in", "");
         EXPECT_EQ(::symlink("real.in", "mail/mail.in"), 0);
       },
       "ok: import file ROOT/mail/mail.in, fbb.conf's import, in a writable folder\n", true},
      {"misspelt setting",
       [](ConfigCheckTest& t) {
         // A correct setting stands before the misspelt one: it must still be accepted and
         // reported first, while the unknown one alone is enough to stop delivery.
         t.Configure(t.root + "/mail/mail.in", "N0BBS", "passes=on\r\npases=on\r\n");
       },
       "ok: setting passes=on\n"
       "ERROR: unknown setting 'pases' ignored; known: passes, hints, locator, days, "
       "minelevation",
       false},
      {"refused value",
       [](ConfigCheckTest& t) { t.Configure(t.root + "/mail/mail.in", "N0BBS", "days = 9\r\n"); },
       "ERROR: setting 'days = 9': the value must be a whole number from 1 to 7; the default is "
       "kept\n",
       false},
      {"a note is no setting",
       [](ConfigCheckTest& t) {
         // The line contains a known setting name and an "=", yet it must be passed over as a
         // remark and not reported as an unknown setting.
         t.Configure(t.root + "/mail/mail.in", "N0BBS", "Note: days = 3 is too long\r\n");
       },
       "ok: no extended settings", true},
      {"server folder not fbb.conf's sdir",
       [](ConfigCheckTest& t) {
         // This fbb.conf also has no server line. Both shortcomings are only warnings, so the
         // folder still counts as one a run would deliver from.
         WriteFile("fbb.conf", "import = " + t.root + "/mail/mail.in\nsdir = /usr/lib/fbb\n");
       },
       "warning: this folder ROOT/srv is not fbb.conf's sdir /usr/lib/fbb, where the BBS runs "
       "its servers\n",
       true},
      {"server not declared",
       [](ConfigCheckTest& t) {
         // The program kepsrv.sh merely begins with kepsrv, so this line must not pass as a
         // declaration of the server.
         WriteFile("fbb.conf", "import = " + t.root + "/mail/mail.in\nserver = KEPS kepsrv.sh x\n");
       },
       "warning: fbb.conf declares no server that runs kepsrv: add the line 'server = KEPSRV  "
       "kepsrv     Satellite enquiry server' (kepsrv --setup does), then restart the BBS's "
       "daemon, which reads fbb.conf only when it starts\n",
       true},
      {"no KEPSRV.CFG", [](ConfigCheckTest&) { ::unlink("srv/KEPSRV.CFG"); },
       "warning: no configuration ROOT/srv/KEPSRV.CFG can be read: a run takes the defaults "
       "(kepsrv --help)\n",
       false},
  };
  // Every case gets its own folder, so no mistake carries over into the next one.
  for (const Case& c : cases) {
    // The framework has already called SetUp once for this test and calls TearDown once more after
    // the loop. Both therefore have to bear a SetUp on top of another and a TearDown with no new
    // SetUp before it.
    SetUp();
    c.change(*this);
    const std::string text = Check();
    // The whole text is printed on failure, because the label and the fragment alone do not show
    // which finding came instead.
    EXPECT_NE(text.find(c.line), std::string::npos) << c.what << ":\n" << text;
    EXPECT_EQ(deliver, c.deliver) << c.what << ":\n" << text;
    TearDown();
  }
}

TEST_F(ConfigCheckTest, WithoutFbbConfTheImportFileMustBeNamedMailIn) {
  Configure(root + "/mail/MAIL.IN");
  std::string text = Check(kFebruary2018, "no-such.conf");
  EXPECT_NE(text.find("warning: no fbb.conf at ROOT/no-such.conf (No such file or directory); "
                      "set FBBCONF to the one the BBS reads: the import file is checked against "
                      "FBB's usual name mail.in\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("ERROR: import file ROOT/mail/MAIL.IN: FBB on Linux reads a file named "
                      "mail.in, in lower case\n"),
            std::string::npos)
      << text;
  EXPECT_FALSE(deliver);
  // Only the case of the file name changes between the two halves, so the absent fbb.conf by
  // itself is shown to be no bar to delivery.
  Configure(root + "/mail/mail.in");
  text = Check(kFebruary2018, "no-such.conf");
  // The words "fbb.conf's import" are absent from this line, as no fbb.conf was read to confirm
  // the name.
  EXPECT_NE(text.find("ok: import file ROOT/mail/mail.in, in a writable folder\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(deliver);
}

TEST_F(ConfigCheckTest, AnEpochOlderThanThirtyDaysIsWarnedOf) {
  // The newest epoch, 21 January 2018 22:50:32, plus 40 days and a little.
  const double newest = 2458139.5 + (22 * 3600 + 50 * 60 + 32) / 86400.0;
  // The extra 0.2 keeps the age clear of a whole number of days, where floating-point rounding
  // could tip it; the message gives whole days, 40.
  const std::string text = Check(newest + 40.2);
  EXPECT_NE(text.find("warning: the newest epoch is 40 days old: the keps need updating (the "
                      "package's kepsrv-update.timer, FBB's satupdat, or satdat import)\n"),
            std::string::npos)
      << text;
  // Old elements are only warned of; they do not stop delivery.
  EXPECT_TRUE(deliver);
  // At 29.9 days, just inside the limit, the warning must be absent. An age of exactly 30 days is
  // not pinned down.
  EXPECT_EQ(Check(newest + 29.9).find("days old"), std::string::npos);
}

}  // namespace

// The case table covers the same two faults with elements left empty, where the hint ends in a
// general FILE. Here an element file is known, so the hint must name it and also offer kepsrv
// --setup.
TEST_F(ConfigCheckTest, AMissingOrEmptyDatabaseIsBuiltFromTheShippedElementSets) {
  // Has to be set before Check, which passes it on. The path lies in the source tree, not under
  // root, so it appears in the text unchanged.
  elements = std::string(KEPSRV_SOURCE_DIR) + "/examples/AMATEUR.XML";
  const std::string hint =
      "; build it with: satdat import -o ROOT/sat/satel.dat " + elements + " (or kepsrv --setup)\n";
  // An empty file and an absent one are reported with different words but must end in the same
  // hint.
  WriteFile("sat/satel.dat", "");
  EXPECT_NE(Check().find("ERROR: database ROOT/sat/satel.dat is empty" + hint), std::string::npos);
  ::unlink("sat/satel.dat");
  // This second check runs after the file has been unlinked, so the system's own error text takes
  // the place of "is empty".
  EXPECT_NE(Check().find("ERROR: database ROOT/sat/satel.dat: No such file or directory" + hint),
            std::string::npos);
}
