// SPDX-License-Identifier: GPL-2.0-or-later
// The head of the incoming message, and the head of the reply written from it.
//
//   first line    'SP KEPSRV @ MYBBS < SENDER'  (the first significant line)
//   subject       the very next line, as it stands
//   routing       lines beginning "R:"; the last one holding "@" gives the sender's address:
//                 after the "@" (one colon and the leading blanks dropped) the longest run of
//                 letters, digits, ".", "#", "-" and "_", at most 40 characters, less the
//                 dots at its end; none when its first part (before a ".") is over 6 long
//   body          from the first line after the subject not beginning "R:"
#pragma once

#include <string>
#include <string_view>

#include "bbs/reply_writer.h"
#include "common/run_log.h"
#include "platform/text_reader.h"

namespace bbs {

// The start of the body that StartReply hands back.
struct FirstBodyLine {
  std::string text;
  bool read = false;  // false when the message ended before its body
};

// Reads the message's head, may replace a callsign of exactly "KEPSRV" by the BBS the message
// was addressed to, logs "Message from ...", sets replyHeader ('SP SENDER @ ADDRESS < CALL',
// cut at 255) and writes the reply's header, subject and banner into the reply being built.
FirstBodyLine StartReply(platform::TextReader& message, ReplyWriter& reply, std::string& callsign,
                         std::string& replyHeader, common::RunLog& log);

// True when FBB takes messages signed by callsign: at most six characters, each a letter or a
// digit. FBB drops every message from any other sender silently ('N0ABC-5' included).
bool CallsignSignsOnFbb(const std::string& callsign);

// True when the last component of path has the form FBB gives the temporary file it hands a
// server: "l_serv", two digits, ".in", without regard to case. FBB leaves erasing that file to
// the server.
bool IsBbsTemporaryFile(std::string_view path);

}  // namespace bbs
