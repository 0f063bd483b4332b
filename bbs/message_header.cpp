// SPDX-License-Identifier: GPL-2.0-or-later
// The head of the incoming message, and the head of the reply written from it.
#include "bbs/message_header.h"

#include "bbs/config.h"
#include "common/case_folding.h"
#include "common/short_string.h"
#include "common/text_rules.h"

namespace bbs {
namespace {

constexpr char kDefaultCallsign[] = "KEPSRV";
constexpr std::size_t kAddressMax = 40;  // the BBS's longest route
constexpr std::size_t kBbsCallMax = 6;   // the longest callsign of a BBS

// The longest run of letters and digits at the start of text.
std::string LeadingCallsign(const std::string& text) {
  std::size_t length = 0;
  while (length < text.size() && common::IsLetterOrDigit(text[length])) ++length;
  return text.substr(0, length);
}

std::string DropLeadingBlanks(const std::string& text) {
  return std::string(common::TrimLeft(text));
}

// The text after the first `mark` of line; empty when there is none.
std::string After(const std::string& line, char mark, bool& found) {
  std::size_t at = line.find(mark);
  found = at != std::string::npos;
  return found ? line.substr(at + 1) : std::string();
}

std::string DropOneColon(const std::string& text) {
  return !text.empty() && text[0] == ':' ? text.substr(1) : text;
}

// The BBS the message was addressed to: the callsign after the first "@".
void ReplaceDefaultCallsign(const std::string& firstLine, std::string& callsign) {
  if (callsign != kDefaultCallsign) return;
  bool found = false;
  std::string rest = After(firstLine, '@', found);
  if (!found) return;
  std::string bbs = LeadingCallsign(DropLeadingBlanks(DropOneColon(rest)));
  if (!bbs.empty()) callsign = bbs;
}

std::string SenderCall(const std::string& firstLine) {
  bool found = false;
  return LeadingCallsign(DropLeadingBlanks(After(firstLine, '<', found)));
}

// The characters of a hierarchical BBS address such as N0BBS.#TEST.USA.NOAM.
bool IsAddressChar(char c) {
  return common::IsLetterOrDigit(c) || c == '.' || c == '#' || c == '-' || c == '_';
}

// The address of a routing line holding "@": " @ " and one address, or empty. The address
// ends at the first character that cannot be part of one, so that nothing the user typed
// after it reaches the reply's header, where the BBS would take a "$WORD" as the bulletin
// id and drop a header with an extra word; it keeps at most kAddressMax characters, less
// any dots at its end. The BBS also drops, silently, a message whose route begins with a
// callsign longer than six characters or ends in a dot: such an address is left out, and
// the reply waits for the sender here rather than being lost.
std::string RoutingAddress(const std::string& line) {
  bool found = false;
  std::string rest = DropLeadingBlanks(DropOneColon(After(line, '@', found)));
  std::size_t length = 0;
  while (length < rest.size() && length < kAddressMax && IsAddressChar(rest[length])) ++length;
  while (length > 0 && rest[length - 1] == '.') --length;
  std::string address = rest.substr(0, length);
  if (address.empty() || address.substr(0, address.find('.')).size() > kBbsCallMax) return {};
  return " @ " + address;
}

bool IsRoutingLine(const std::string& line) { return line.compare(0, 2, "R:") == 0; }

// Reads the routing lines; returns the first line after them.
FirstBodyLine ReadRouting(platform::TextReader& message, std::string& senderAddress) {
  FirstBodyLine body;
  for (;;) {
    body.read = platform::ReadTextLine(message, body.text) == platform::LineRead::line;
    if (!body.read || !IsRoutingLine(body.text)) return body;
    if (body.text.find('@') != std::string::npos) senderAddress = RoutingAddress(body.text);
  }
}

void WriteReplyHead(ReplyWriter& reply, const std::string& replyHeader,
                    const std::string& subject) {
  WriteHeaderLine(reply, replyHeader);
  WriteSubject(reply, "Re: " + subject);
  WriteLine(reply, "KEPSRV Satellite Enquiry Server v1.01");
  WriteLine(reply, std::string(37, '~'));
  WriteLine(reply, "For help, put a line beginning with a ? in your message text.");
  WriteLine(reply, "");
  WriteLine(reply, "Default mode: Commented AMSAT Keplers.");
}

}  // namespace

bool CallsignSignsOnFbb(const std::string& callsign) {
  constexpr std::size_t kFbbCallsignMax = 6;
  return callsign.size() <= kFbbCallsignMax && LeadingCallsign(callsign).size() == callsign.size();
}

FirstBodyLine StartReply(platform::TextReader& message, ReplyWriter& reply, std::string& callsign,
                         std::string& replyHeader, common::RunLog& log) {
  std::string firstLine = NextConfigLine(message);
  ReplaceDefaultCallsign(firstLine, callsign);
  std::string senderCall = SenderCall(firstLine);
  std::string subject;
  (void)platform::ReadTextLine(message, subject);
  std::string senderAddress;
  FirstBodyLine body = ReadRouting(message, senderAddress);
  common::LogLine(log, {"Message from ", senderCall, senderAddress});
  replyHeader = common::CutShort("SP " + senderCall + senderAddress + " < " + callsign);
  WriteReplyHead(reply, replyHeader, subject);
  return body;
}

bool IsBbsTemporaryFile(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = common::UpCaseStr(
      std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
  return name.size() == 11 && name.compare(0, 6, "L_SERV") == 0 && common::IsDigit(name[6]) &&
         common::IsDigit(name[7]) && name.compare(8, 3, ".IN") == 0;
}

}  // namespace bbs
