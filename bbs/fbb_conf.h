// SPDX-License-Identifier: GPL-2.0-or-later
// fbb.conf, the BBS's own configuration, read as its daemon reads it: "key = value" lines,
// "#" comment lines, each line ended by LF alone. A key is read without regard to case and
// with blanks or tabs around it; a value begins after the blanks or tabs that follow "=" and
// runs to the LF, so that blanks, tabs or a CR at its end belong to it (the daemon imports a
// file whose name ends so). Every line is kept as it stands, for a reader that looks at keys
// and for one that writes the file back with a line changed.
//
// The daemon starts each server in its server folder (the sdir key), the server's current
// directory, and reads replies from the import key's file only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bbs {

// Where the daemon reads its configuration when FBBCONF names none.
inline constexpr char kFbbConfDefault[] = "/etc/ax25/fbb/fbb.conf";
// Where it looks for its import file when fbb.conf has no import key, and that file's name.
inline constexpr char kFbbImportDefault[] = "/var/ax25/fbb/mail/mail.in";
inline constexpr char kFbbImportName[] = "mail.in";
// Its data folder when fbb.conf has no data key; the satellite database it keeps there.
inline constexpr char kFbbDataDefault[] = "/var/ax25/fbb";
inline constexpr char kFbbDatabaseName[] = "/sat/satel.dat";
// The line that declares KEPSRV to the daemon, in the columns of FBB's own sample.
inline constexpr char kKepsrvServerLine[] = "server = KEPSRV  kepsrv     Satellite enquiry server";

struct FbbConfLine {
  std::string text;   // the line as in the file, without its LF (a CR before it kept)
  std::string key;    // upper case; empty for a comment, an empty line, a line without "="
  std::string value;  // after "=" and the blanks or tabs after it, whole to the line's end
};

struct FbbConf {
  std::vector<FbbConfLine> lines;  // every line of the file, in order
  bool endsInLineFeed = true;      // false when the last line has no LF after it
};

FbbConf ParseFbbConf(std::string_view text);

// Reads and parses the file at path; false with the reason, in a few words, when it cannot be
// read (it must be a regular file).
[[nodiscard]] bool ReadFbbConf(const std::string& path, FbbConf& conf, std::string& reason);

// ImportPath of the file at path, read without keeping its lines (a run reads it so, every
// run); false with the reason when it cannot be read.
[[nodiscard]] bool ReadImportPath(const std::string& path, std::string& importPath,
                                  std::string& reason);

// The value of the key's last line, whole; nullptr when no line has the key (upper case).
const std::string* LastValue(const FbbConf& conf, std::string_view key);

// The import file's path exactly as the daemon takes it: the import key's value whole, or
// FBB's default when there is no import key.
std::string ImportPath(const FbbConf& conf);

// The sdir key's value without the blanks, tabs and CR at its end; empty when there is none.
std::string ServerFolder(const FbbConf& conf);

// The first server key's value whose program is kepsrv ("KEPSRV  kepsrv  Satellite enquiry
// server": its name, its program, its description), without the blanks at its end; empty when
// none runs kepsrv.
std::string KepsrvServer(const FbbConf& conf);

// The BBS's callsign as it signs messages: the callsign key's value up to its first "." (the
// hierarchical address after it dropped), trimmed, in upper case; empty when there is none.
std::string BbsCallsign(const FbbConf& conf);

// The qraloc key's value trimmed: the BBS's Maidenhead locator; empty when there is none.
std::string BbsLocator(const FbbConf& conf);

// The data key's value without its unseen end, or FBB's default data folder.
std::string DataFolder(const FbbConf& conf);

// Adds kKepsrvServerLine after the last server line (at the end when there is none); false,
// changing nothing, when a server line already runs kepsrv.
bool AddKepsrvServer(FbbConf& conf);

// Takes out every server line that runs kepsrv; how many there were.
std::size_t RemoveKepsrvServers(FbbConf& conf);

// The file's text again: every line as it was read, each ended by LF (the last one as it
// was), so that a file parsed and written back is the same bytes.
std::string FbbConfText(const FbbConf& conf);

// A value whose end holds blanks, tabs or CRs, quoted, tabs and CRs written \t and \r, and its
// end named: "'/x/mail.in\r' (ends in a CR)", "'/x/mail.in  ' (ends in 2 blanks)"; any other
// value as it stands.
std::string ShownValue(const std::string& value);

// True when the value's end holds blanks, tabs or CRs that a reader does not see.
bool EndsUnseen(const std::string& value);

// True when the full path lies in the server folder, the run's current directory: FBB reads
// no reply there unless its import key names that very file.
bool InServerFolder(const std::string& fullPath);

// The same for the run's current directory already known (platform::CurrentFolder).
bool InServerFolder(const std::string& fullPath, const std::string& serverFolder);

}  // namespace bbs
