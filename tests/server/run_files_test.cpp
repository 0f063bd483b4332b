// SPDX-License-Identifier: GPL-2.0-or-later
// The run's files: KEPSRV.CFG or the defaults, then the database, import and help files, and
// each failure logged.
#include "server/run_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/path_facts.h"
#include "platform/text_reader.h"
#include "satdb/sat_database.h"
#include "server/run_driver.h"
#include "support/logged_test.h"

namespace {

using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Each test writes its files to the scratch folder, lets RunReadConfig do the start of a run, and
// compares the whole log text, so a line too many fails a test as surely as a missing one.
class RunFilesTest : public testing_support::LoggedTest {
 protected:
  // Reads the configuration and opens the answer's files; returns what was logged.
  std::string RunReadConfig(bbs::ServerConfig& config, bool& ok) {
    // Declared outside the inner block so that the log outlives the RunFiles it is moved out of.
    // The text is taken only after the other files have been closed.
    common::RunLog log;
    {
      server::RunFiles files;
      files.log = OpenLog();
      server::LoadConfig(files.log, config);
      const server::AnswerPaths paths = server::ResolveAnswerPaths(config);
      // The && keeps the order of a run: if the database cannot be opened, OpenAnswerFiles is not
      // called, so no import file is created. The log checks below depend on this order.
      ok = server::OpenDatabaseFile(config, files) &&
           server::OpenAnswerFiles(config, paths, satdb::Demand{}, files);
      log = std::move(files.log);
    }  // every other file is closed here
    return TakeLog(log);
  }
};

// The full path of a file of the scratch folder, as the log names it.
std::string Here(const std::string& name) { return platform::CurrentFolder() + "/" + name; }

// Five values stand among the comment lines, in a fixed order: database, import file, help file,
// callsign, reply size. Values are known by position alone, and the text holds no empty line,
// which the test after next relies on.
const char kDefaultFile[] =
    "    ; KEPSRV Configuration File\r\n"
    "    ; ~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
    "    ;\r\n"
    "    ; Specify the path and filename of the satellite database. This can be\r\n"
    "    ; relative to the current directory or an absolute path.\r\n"
    "    ;\r\n"
    "      SYSTEM\\SAT\\SATEL.DAT\r\n"
    "    ;\r\n"
    "    ; Specify the path and filename of FBB's message import file.\r\n"
    "    ;\r\n"
    "      MAIL.IN\r\n"
    "    ;\r\n"
    "    ; Specify the path to the help text file, which will be sent to anybody\r\n"
    "    ; who asks for help with using the server.\r\n"
    "    ;\r\n"
    "      KEPSRV.HLP\r\n"
    "    ;\r\n"
    "    ; Specify the callsign to use for return messages.\r\n"
    "    ;\r\n"
    "      KEPSRV\r\n"
    "    ;\r\n"
    "    ; Specify the maximum size of an output message. This has a minimum size\r\n"
    "    ; of 2,500 bytes and a maximum of 65,432 bytes.\r\n"
    "    ;\r\n"
    "      4567\r\n"
    "    ;\r\n"
    "    ; End of file.\r\n";

TEST_F(RunFilesTest, TheUsageScreensFileGivesTheDefaults) {
  WriteFile("KEPSRV.CFG", kDefaultFile);
  ::mkdir("SYSTEM", 0777);
  ::mkdir("SYSTEM/SAT", 0777);
  // An empty database file is enough here, since the run only has to find and open it. The folders
  // are made with forward slashes although the value has backslashes, so the test also covers the
  // conversion of the path.
  WriteFile("SYSTEM/SAT/SATEL.DAT", "");
  WriteFile("KEPSRV.HLP", "help\r\n");
  bbs::ServerConfig config;
  bool ok = false;
  // An empty log also shows that the warning about assumed defaults was not written, so the values
  // below come from the file.
  EXPECT_EQ(RunReadConfig(config, ok), "");
  EXPECT_TRUE(ok);
  bbs::ServerConfig defaults = bbs::DefaultConfig();
  EXPECT_EQ(config.databasePath, defaults.databasePath);
  EXPECT_EQ(config.importPath, "MAIL.IN");
  EXPECT_EQ(config.helpPath, "KEPSRV.HLP");
  EXPECT_EQ(config.callsign, "KEPSRV");
  EXPECT_EQ(config.maxReplySize, 4567);
}

// An empty line counts as a value, unlike a comment line. The database path becomes "", and each
// later value moves down one place: the database's name is taken for the import file, and so on.
TEST_F(RunFilesTest, AnEmptyLineShiftsEveryValue) {
  WriteFile("KEPSRV.CFG", std::string("\r\n") + kDefaultFile);
  bbs::ServerConfig config;
  // Starts as the opposite of the expected result, so the check below passes only if the run has
  // set it. The other tests do the same.
  bool ok = true;
  EXPECT_EQ(RunReadConfig(config, ok),
            kStamp + std::string("ERROR: Can't locate satellite database file.\r\n") + kStamp +
                "Path tried: none, the value is empty.\r\n");
  EXPECT_FALSE(ok);
  EXPECT_EQ(config.databasePath, "");
  EXPECT_EQ(config.importPath, "SYSTEM\\SAT\\SATEL.DAT");
  EXPECT_EQ(config.helpPath, "MAIL.IN");
  EXPECT_EQ(config.callsign, "KEPSRV.HLP");
  // The fifth value is now "KEPSRV", which is no number, and the file's own 4567 has become a
  // sixth line, past the values. The size is 4567 all the same, as it is when no size is given at
  // all.
  EXPECT_EQ(config.maxReplySize, 4567);
}

TEST_F(RunFilesTest, FewerThanFiveValuesIsNoError) {
  // Three values with bare LF line ends: both the short file and the missing CRs are accepted
  // without a log line.
  WriteFile("KEPSRV.CFG", "DB\nIMPORT\nHELP\n");
  WriteFile("DB", "");
  WriteFile("HELP", "");
  bbs::ServerConfig config;
  bool ok = false;
  EXPECT_EQ(RunReadConfig(config, ok), "");
  EXPECT_TRUE(ok);
  // A value that is not given does not have to keep a default: the callsign ends up empty, while
  // the size is still 4567.
  EXPECT_EQ(config.callsign, "");
  EXPECT_EQ(config.maxReplySize, 4567);
  // The test wrote no such file, so opening the answer's files has created it.
  EXPECT_TRUE(FileExists("IMPORT"));
}

TEST_F(RunFilesTest, EveryFailureIsLoggedAndEndsTheRunWhereItMust) {
  const std::string stamp = kStamp;
  bbs::ServerConfig config;
  // The four runs share one folder, and each adds what the run before lacked, so each gets one
  // step further: database, import file, help file, success. A changed order of opening would show
  // up as a different message.
  bool ok = true;
  // No KEPSRV.CFG and no files: the defaults, then the missing database ends the run. Each
  // fatal line is followed by the path tried and the system's reason.
  EXPECT_EQ(RunReadConfig(config, ok),
            stamp + "ERROR: Can't read configuration file, assuming defaults.\r\n" + stamp +
                "ERROR: Can't locate satellite database file.\r\n" + stamp +
                "Path tried: " + Here("SYSTEM/SAT/SATEL.DAT") + ": No such file or directory\r\n");
  EXPECT_FALSE(ok);
  // The run stopped at the database, before the step that would have created the import file.
  EXPECT_FALSE(FileExists("MAIL.IN"));

  // The error line repeats the value as configured, with its backslash, while the line with the
  // path tried shows the converted path. As the folder is what is missing, the reason names the
  // folder and not the file.
  WriteFile("KEPSRV.CFG", "DB\r\nIN\\MAIL.IN\r\nHELP\r\nCALL\r\n100\r\n");
  WriteFile("DB", "");
  EXPECT_EQ(RunReadConfig(config, ok), stamp + "ERROR: Can't create target file IN\\MAIL.IN\r\n" +
                                           stamp + "Path tried: " + Here("IN/MAIL.IN") +
                                           ": its folder " + Here("IN") +
                                           ": No such file or directory\r\n");
  EXPECT_FALSE(ok);

  ::mkdir("in", 0777);
  // Folder and file are in lower case while the value says IN\MAIL.IN, and the run still finds
  // them. It now gets past the import file and stops at the help file.
  WriteFile("in/mail.in", "kept\r\n");
  EXPECT_EQ(RunReadConfig(config, ok), stamp + "ERROR: Can't locate server help text HELP\r\n" +
                                           stamp + "Path tried: " + Here("HELP") +
                                           ": No such file or directory\r\n");
  EXPECT_FALSE(ok);
  // The import file was opened before the run failed at the help file, so this shows that opening
  // it neither empties nor replaces mail that is waiting there.
  EXPECT_EQ(ReadFile("in/mail.in"), "kept\r\n");

  WriteFile("help", "");
  EXPECT_EQ(RunReadConfig(config, ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(config.callsign, "CALL");
  // The size is stored as read, although 100 is below the minimum of 2,500 that the usage text
  // names: loading the configuration does not raise it.
  EXPECT_EQ(config.maxReplySize, 100);
}

// A folder with the import file's name exists but cannot be opened for writing, which is a
// different failure from a missing path.
TEST_F(RunFilesTest, AnImportFileThatCannotBeAppendedToIsLeftAlone) {
  WriteFile("KEPSRV.CFG", "DB\r\nMAIL.IN\r\nHELP\r\n");
  WriteFile("DB", "");
  WriteFile("HELP", "");
  ::mkdir("MAIL.IN", 0777);
  bbs::ServerConfig config;
  bool ok = true;
  EXPECT_EQ(RunReadConfig(config, ok), kStamp +
                                           std::string("ERROR: Can't create target file "
                                                       "MAIL.IN\r\n") +
                                           kStamp + "Path tried: " + Here("MAIL.IN") +
                                           ": Is a directory\r\n");
  EXPECT_FALSE(ok);
  struct stat info;
  // The failed open must not have removed or replaced what stood at the path, so it has to be
  // there still and be a folder.
  EXPECT_EQ(::stat("MAIL.IN", &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// A run creates no import file through a link; the log names why the open failed.
TEST_F(RunFilesTest, AnImportLinkThatLeadsNowhereIsNamedInTheLog) {
  WriteFile("KEPSRV.CFG", "DB\r\nMAIL.IN\r\nHELP\r\n");
  WriteFile("DB", "");
  WriteFile("HELP", "");
  ::mkdir("spool", 0777);
  // The three ways a link can lead nowhere: the target's folder exists but the file does not, the
  // folder is missing too, and the link points to itself, which the system reports as a loop.
  const struct {
    const char* target;
    std::string reason;
  } cases[] = {
      {"spool/mail.in", "a symbolic link to " + Here("spool/mail.in") +
                            ", which does not exist: a run creates no file through a link"},
      {"gone/mail.in", "a symbolic link to " + Here("gone/mail.in") +
                           ", which does not exist, into the folder " + Here("gone") +
                           ": No such file or directory"},
      {"MAIL.IN", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    ::unlink("MAIL.IN");
    // symlink() fails if the name exists, hence the unlink before it; on the first pass there is
    // nothing to remove, and its result is ignored. Without the link the checks below would mean
    // nothing, so a failure ends the test.
    ASSERT_EQ(::symlink(c.target, "MAIL.IN"), 0);
    bbs::ServerConfig config;
    bool ok = true;
    EXPECT_EQ(RunReadConfig(config, ok), kStamp +
                                             std::string("ERROR: Can't create target file "
                                                         "MAIL.IN\r\n") +
                                             kStamp + "Path tried: " + Here("MAIL.IN") + ": " +
                                             c.reason + "\r\n")
        << c.target;
    EXPECT_FALSE(ok);
  }
  // Only in the first case does the target's folder exist, so only there could an ordinary create
  // have made a file through the link.
  EXPECT_FALSE(FileExists("spool/mail.in"));
}

TEST_F(RunFilesTest, ExtendedSettingsFollowTheFiveValuesOnly) {
  WriteFile("SATEL.DAT", "");
  WriteFile("KEPSRV.HLP", "help\r\n");
  // The five values come first, then a mix: a free note, a comment, valid settings, days=9 out of
  // range, a misspelt name with spaces around it, and a note that contains "days =".
  WriteFile("KEPSRV.CFG",
            "SATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\nKEPSRV\r\n4567\r\n"
            "Notes of the sysop, kept since 1995\r\n"
            "; extensions\r\npasses=on\r\nhints=on\r\nlocator=JO62QM\r\ndays=9\r\n"
            "minelevation=10\r\n  pases = on \r\nNote: a run reads days = 1 to 7\r\n");
  bbs::ServerConfig config;
  bool ok = false;
  // A misspelt name is logged; a note that holds "=" but no setting's name is not.
  EXPECT_EQ(RunReadConfig(config, ok),
            "15 Mar 1995 @ 14:30: ERROR: days=9: the value must be a whole number from 1 to 7.\r\n"
            "15 Mar 1995 @ 14:30: Unknown setting ignored: pases = on\r\n");
  EXPECT_TRUE(ok);
  const bbs::ExtendedSettings& s = config.extensions;
  EXPECT_TRUE(s.passes && s.hints);
  EXPECT_EQ(s.locator, "JO62QM");
  // The refused 9 is not cut down to the limit of 7: days is 2, as if the line were not there.
  EXPECT_EQ(s.days, 2);
  EXPECT_EQ(s.minElevation, 10);
  EXPECT_EQ(config.maxReplySize, 4567);

  // Fewer than five values: the setting lines are values, not settings.
  WriteFile("KEPSRV.CFG", "SATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\npasses=on\r\nhints=on\r\n");
  // Here "passes=on" is the fourth value and so becomes the callsign, and "hints=on" stands in the
  // place of the reply size. Neither is logged.
  bbs::ServerConfig fourValues;
  EXPECT_EQ(RunReadConfig(fourValues, ok), "");
  EXPECT_FALSE(fourValues.extensions.passes || fourValues.extensions.hints);
  EXPECT_EQ(fourValues.callsign, "passes=on");
}

// A message whose file is smaller than the database's is read whole and its lines looked at
// before the database is read, which then keeps only the records that its searches find; the
// list, a pass request with passes on, a name search with hints on and a message file as
// large as the database take every record. The message's lines are read afterwards from
// what was read, as they would have been from the file.
TEST_F(RunFilesTest, TheDatabaseKeepsWhatASmallerMessageAsksFor) {
  // The expected counts below rest on this file: 150 is what a request for every record keeps.
  const std::string real = ReadFile(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT");
  WriteFile("SATEL.DAT", real);
  WriteFile("KEPSRV.HLP", "help\r\n");
  const std::string head = "SP KEPSRV < N0CALL\r\nsubject\r\n";
  // One row for each kind of request. In the first, ISS (ZARYA) and 25544 are the same satellite,
  // so six lines keep just two records. In the second, passes are off, so the "!" line does not
  // take all 150 as it does in the sixth. The last body is padded with line feeds to make the
  // message larger than the database.
  struct {
    std::string body;
    std::string settings;
    std::size_t kept;
  } cases[] = {
      {"=oscar 7 (ao-7)\r\n#25544\r\n=NOPE\r\n#x\r\n/EX\r\n=ISS (ZARYA)\r\n", "", 2},
      {"*** EOF\r\n   #  7530\r\n!ISS (ZARYA)\r\n", "", 1},
      {"=AO-10\r\n*\r\n#7530\r\n", "", 150},
      {"#7530\r\n", "hints=on\r\n", 1},
      {"=AO-10\r\n", "hints=on\r\n", 150},
      {"!AO-10\r\n", "passes=on\r\n", 150},
      {"=AO-10\r\n" + std::string(real.size(), '\n'), "", 150},
  };
  for (const auto& c : cases) {
    WriteFile("KEPSRV.CFG",
              "SATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\nKEPSRV\r\n4567\r\n" + c.settings);
    WriteFile("MESSAGE.TXT", head + c.body);
    // The order matters: the demand is worked out from the message's lines, the database's size
    // and the settings, so all three must be there before OpenAnswerFiles reads the records.
    server::RunFiles files;
    files.log = OpenLog();
    bbs::ServerConfig config;
    server::LoadConfig(files.log, config);
    ASSERT_TRUE(server::OpenMessage(files, "MESSAGE.TXT"));
    const server::AnswerPaths paths = server::ResolveAnswerPaths(config);
    ASSERT_TRUE(server::OpenDatabaseFile(config, files));
    const satdb::Demand demand =
        server::DemandOfMessage(files.message, files.databaseFile.size, config.extensions);
    ASSERT_TRUE(server::OpenAnswerFiles(config, paths, demand, files));
    // Enough to tell the cases apart in a failure; the last body is as long as the database
    // itself.
    const std::string which = c.body.substr(0, 40);
    EXPECT_EQ(satdb::RecordCount(files.database), c.kept) << which;
    std::string text, line;
    // DemandOfMessage has already looked through the message, so this loop shows that the lines
    // can still be read from the first one on. The line ends are put back because they are not
    // part of the line returned.
    while (platform::ReadTextLine(files.message, line) == platform::LineRead::line) {
      text += line + "\r\n";
    }
    // The padded body is left out because it has bare LFs, and the loop above puts CR LF after
    // each line, so the texts could not be equal.
    if (c.body.size() < real.size()) {
      EXPECT_EQ(text, head + c.body) << which;
    }
    (void)TakeLog(files.log);
  }
}

}  // namespace
