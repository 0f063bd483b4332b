// SPDX-License-Identifier: GPL-2.0-or-later
// The screen shown when the program is started without its one parameter.
#include "server/usage_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "common/console.h"
#include "platform/terminal.h"

namespace server {
namespace {

// Writes the program's fixed help and version texts to standard output. Every line passes through
// one of two writers, which end it in CR LF, so the tables hold bare text. The paged screen and
// the plain help share the title and both pages of the sample configuration, so a change to either
// page shows in both. Only the paged screen clears the console and prompts between its parts.
constexpr std::array<std::string_view, 17> kFirstPage = {
    "This program reads the satellite database maintained by the FBB BBS system,",
    "and replies with a message stating the details of the satellites requested.",
    "It looks for a configuration file called KEPSRV.CFG in the current directory",
    "and assumes the following file to be present if none is found...",
    "",
    "    ; KEPSRV Configuration File",
    "    ; ~~~~~~~~~~~~~~~~~~~~~~~~~",
    "    ;",
    "    ; Specify the path and filename of the satellite database. This can be",
    "    ; relative to the current directory or an absolute path.",
    "    ;",
    "      SYSTEM\\SAT\\SATEL.DAT",
    "    ;",
    "    ; Specify the path and filename of FBB's message import file.",
    "    ;",
    "      MAIL.IN",
    "    ;",
};

// The array's size is part of its type: a line too many does not compile, while a line too few
// leaves an empty entry that prints as a blank line.
constexpr std::array<std::string_view, 15> kSecondPage = {
    "    ; Specify the path to the help text file, which will be sent to anybody",
    "    ; who asks for help with using the server.",
    "    ;",
    "      KEPSRV.HLP",
    "    ;",
    "    ; Specify the callsign to use for return messages.",
    "    ;",
    "      KEPSRV",
    "    ;",
    "    ; Specify the maximum size of an output message. This has a minimum size",
    "    ; of 2,500 bytes and a maximum of 65,432 bytes.",
    "    ;",
    "      4567",
    "    ;",
    "    ; End of file.",
};

// The empty last entry sets a blank line between these lines and the title that follows them.
constexpr std::array<std::string_view, 9> kUsageLines = {
    "Usage: kepsrv MESSAGE-FILE      answer one message that the BBS hands over",
    "       kepsrv --check [DIR]     check the server folder (default: the current one) as a",
    "                                run would use it; exit 0 when a run would deliver",
    "       kepsrv --setup [--dry-run] [--remove] [DIR]",
    "                                set the server folder up from the BBS's fbb.conf: its",
    "                                KEPSRV.CFG, fbb.conf's server line, the first database",
    "       kepsrv --help | -h       this text",
    "       kepsrv --version | -V    the version",
    "",
};

void WriteScreenLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  platform::WriteStdout(line);
}

// N is deduced from the table, so one function serves tables of 17, 15 and 9 lines. The page is
// gathered first and goes out in a single write.
template <std::size_t N>
void WritePage(const std::array<std::string_view, N>& page) {
  std::string text;
  for (std::string_view line : page) {
    text += line;
    text += "\r\n";
  }
  platform::WriteStdout(text);
}

void WriteTitle() {
  WriteScreenLine("FBB Satellite database server v1.01");
  WriteScreenLine(std::string(77, '~'));
}

}  // namespace

// The first prompt comes before the first page, so the title stands alone until it is passed.
void ShowUsage() {
  common::ClearIfConsole();
  WriteTitle();
  common::MorePrompt();
  WritePage(kFirstPage);
  common::MorePrompt();
  WritePage(kSecondPage);
}

// The usage lines come before the title here, so the command forms are the first thing read.
void PrintUsageText() {
  WritePage(kUsageLines);
  WriteTitle();
  WritePage(kFirstPage);
  WritePage(kSecondPage);
}

void PrintVersion() { WriteScreenLine("KEPSRV Satellite Enquiry Server v1.01"); }

}  // namespace server
