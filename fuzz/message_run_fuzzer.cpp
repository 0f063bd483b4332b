// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: one whole run of the server over one incoming message.
//
//   byte 0        its low two bits pick maxReplySize: 4567, 100, 0 or 600; bit 2 turns on
//                 the extended settings (passes and hints, locator JO62QM, one day)
//   bytes 1..     the message file, as the BBS hands it over
//
// The scratch folder holds a small database (duplicates, a name with a Ctrl-Z inside, huge
// and NaN elements, an empty name that ends the searches, a trailing partial record), the
// help file and KEPSRV.CFG. Before each run MAIL.IN and KEPSRV.LOG hold earlier text; after
// it both must still begin with that text, and MAIL.IN must hold only whole messages: each
// begins "SP ", ends with the trailer, and has every line ended by CR LF, with no Ctrl-Z.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "common/control_bytes.h"
#include "fuzz/harness.h"
#include "satdb/sat_record.h"
#include "server/run_driver.h"

namespace {

constexpr std::int32_t kLimits[] = {4567, 100, 0, 600};
constexpr char kEarlierMail[] = "SP X < Y\r\nearlier\r\n/EX\r\n#\r\n";
constexpr char kEarlierLog[] = "\r\n 1 Jan 2020 @  0:00: Message from EARLIER\r\n";
constexpr std::string_view kTrailerEnd = "\r\n/EX\r\n#\r\n";

satdb::SatRecord Satellite(const char* name, std::int32_t catalog, double value) {
  satdb::SatRecord r;
  r.name = name;
  r.epochYear = 94;
  r.epochDay = 123.45678901;
  r.inclination = value;
  r.raan = value * 2;
  r.eccentricity = 0.0012345;
  r.argPerigee = value / 3;
  r.meanAnomaly = 314.1593;
  r.meanMotion = 14.29876543;
  r.decayRate = 0.00000123;
  r.epochRev = 23456;
  r.catalogNumber = catalog;
  r.elementSet = 512;
  return r;
}

std::string Stored(const satdb::SatRecord& record) {
  satdb::StoredRecord bytes = satdb::EncodeSatRecord(record);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string Database() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  satdb::SatRecord huge = Satellite("HUGE", 182345, 1e300);
  huge.epochDay = -1e300;
  huge.epochYear = 65535;
  satdb::SatRecord odd = Satellite("NAN", -1, nan);
  odd.epochDay = nan;
  odd.meanMotion = std::numeric_limits<double>::infinity();
  return Stored(Satellite("SAT-7", 12345, 98.7654)) + Stored(Satellite("ao-10", 14129, 26.9)) +
         Stored(Satellite("TWIN", 100, 51.6)) + Stored(Satellite("TWIN", 101, 51.7)) +
         Stored(Satellite("CTRL\x1AZ\tTAB", 26, 1.0)) + Stored(huge) + Stored(odd) +
         Stored(Satellite("ABCDEFGHIJKLMNOPQ", 0, 0.0)) + Stored(Satellite("", 7, 0.0)) +
         Stored(Satellite("AFTER", 8, 10.0)) + std::string(50, 'x');
}

std::string Config(std::int32_t limit, bool extensions) {
  return "; the fuzz run's configuration\r\nSATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\nKEPSRV\r\n" +
         std::to_string(limit) + "\r\n" +
         (extensions ? "passes=on\r\nhints=on\r\nlocator=JO62QM\r\ndays=1\r\nhours=3\r\n" : "");
}

bool LinesEndInCrLf(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

// No byte that the BBS reads as a line end or the end of the text but CR LF, no line
// beginning with "/" (which the BBS may read as the end of a message, or its abort), and no
// line longer than the 79-byte pieces the BBS reads a line in.
void CheckFraming(std::string_view message) {
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '\n') lineStart = i + 1;
    fuzz::Require(message[i] == '\r' || message[i] == '\n' || i - lineStart < 79,
                  "a line longer than 79 bytes");
    unsigned char c = static_cast<unsigned char>(message[i]);
    fuzz::Require(c == '\r' || c == '\n' || !common::IsControlByte(c), "a control byte in MAIL.IN");
    fuzz::Require(c != '/' || (i > 0 && message[i - 1] != '\n'), "a line beginning with a slash");
  }
}

// Every message the run appended: "SP " first, the trailer's four lines last, and no line
// that the BBS would read as a command before the trailer's "/EX".
void CheckWholeMessages(std::string_view appended) {
  fuzz::Require(!appended.empty(), "the run appended nothing");
  fuzz::Require(LinesEndInCrLf(appended), "a line in MAIL.IN not ended by CR LF");
  while (!appended.empty()) {
    std::size_t end = appended.find(kTrailerEnd);
    if (end != std::string_view::npos) CheckFraming(appended.substr(0, end));
    fuzz::Require(end != std::string_view::npos, "a message without its trailer");
    std::string_view message = appended.substr(0, end);
    fuzz::Require(message.substr(0, 3) == "SP ", "a message not beginning with SP");
    // The greeting names the BBS of the message's head, so a long name wraps it onto more
    // lines (the blank before it dropped at the wrap), but no blank line follows it.
    std::size_t greeting = message.rfind("\r\n\r\nBest wishes from the KEPSRV server at");
    fuzz::Require(greeting != std::string_view::npos &&
                      message.find("\r\n\r\n", greeting + 4) == std::string_view::npos,
                  "a message whose trailer lacks its greeting");
    appended.remove_prefix(end + kTrailerEnd.size());
  }
}

constexpr char kCallsignError[] = "ERROR: Callsign ";

// True when a log line's text, after the stamp 'DD Mon YYYY @ HH:MM: ', begins with prefix
// and not with except.
bool LogsLineBeginning(std::string_view log, std::string_view prefix, std::string_view except) {
  for (std::size_t at = 0; at < log.size();) {
    std::size_t end = log.find("\r\n", at);
    std::string_view line = log.substr(at, end == std::string_view::npos ? end : end - at);
    std::size_t stamp = line.find(" @ ");
    std::size_t text = stamp == std::string_view::npos ? stamp : line.find(": ", stamp);
    if (text != std::string_view::npos) {
      std::string_view rest = line.substr(text + 2);
      bool excepted = !except.empty() && rest.substr(0, except.size()) == except;
      if (rest.substr(0, prefix.size()) == prefix && !excepted) return true;
    }
    if (end == std::string_view::npos) break;
    at = end + 2;
  }
  return false;
}

void CheckRun(int exitCode) {
  std::string mail = fuzz::ReadFile("MAIL.IN");
  fuzz::Require(mail.compare(0, sizeof kEarlierMail - 1, kEarlierMail) == 0,
                "the earlier text of MAIL.IN was changed");
  CheckWholeMessages(std::string_view(mail).substr(sizeof kEarlierMail - 1));
  std::string log = fuzz::ReadFile("KEPSRV.LOG");
  fuzz::Require(log.compare(0, sizeof kEarlierLog - 1, kEarlierLog) == 0,
                "the earlier text of KEPSRV.LOG was changed");
  fuzz::Require(!LogsLineBeginning(log, "ERROR", kCallsignError), "an error logged");
  // A callsign taken from the message's address may be one that FBB drops: the run answers
  // as usual, logs it and ends with 1, so that the sysop hears of it.
  bool unsignable = LogsLineBeginning(log, kCallsignError, {});
  fuzz::Require(exitCode == (unsignable ? 1 : 0), "an exit code other than 0, or 1 for a callsign");
  fuzz::Require(log.size() >= 2 && log.compare(log.size() - 2, 2, "\r\n") == 0,
                "the log does not end with a line end");
}

int configuredLimit = -1;

void RunOne(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  int pick = data[0] & 7;
  if (pick != configuredLimit) {
    fuzz::WriteFile("KEPSRV.CFG", Config(kLimits[pick & 3], (pick & 4) != 0));
    configuredLimit = pick;
  }
  fuzz::WriteFile("MESSAGE.TXT",
                  std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  fuzz::WriteFile("MAIL.IN", kEarlierMail);
  fuzz::WriteFile("KEPSRV.LOG", kEarlierLog);
  const char* argv[] = {"kepsrv", "MESSAGE.TXT", nullptr};
  CheckRun(server::RunServer(2, argv));
  fuzz::RemoveFile("MAIL.IN");
  fuzz::RemoveFile("KEPSRV.LOG");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::CreateScratchFolder();
  fuzz::EnterScratchFolder();
  fuzz::WriteFile("SATEL.DAT", Database());
  fuzz::WriteFile("KEPSRV.HLP",
                  "KEPSRV answers satellite enquiries.\r\n" + std::string(300, 'h') + "\r\n");
  fuzz::LeaveScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchFolder();
  RunOne(data, size);
  fuzz::LeaveScratchFolder();
  return 0;
}
