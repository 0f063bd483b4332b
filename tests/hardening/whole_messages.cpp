// SPDX-License-Identifier: GPL-2.0-or-later
// Checks an import file after runs of the server: the earlier text kept, only whole messages.
//
//   whole_messages IMPORT [EARLIER] [--sender CALL]
//
// IMPORT must begin with the bytes of the file EARLIER (when given), and what follows must
// be whole messages only: each begins "SP ", ends with an empty line, the greeting line,
// "/EX" and "#", every line ended by CR LF, and no Ctrl-Z anywhere. Prints the number of
// messages; with --sender, writes to standard output the messages whose first line begins
// "SP CALL " (in their order), so that they can be compared with a run of their own.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kEnd = "\r\n/EX\r\n#\r\n";
constexpr std::string_view kGreeting = "\r\n\r\nBest wishes from the KEPSRV server at ";

bool ReadWhole(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

int Fail(const std::string& why, std::size_t at) {
  std::fprintf(stderr, "whole_messages: %s (at byte %zu)\n", why.c_str(), at);
  return 1;
}

bool LinesEndInCrLf(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* importPath = nullptr;
  const char* earlierPath = nullptr;
  std::string sender;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sender") == 0 && i + 1 < argc) {
      sender = std::string("SP ") + argv[++i] + " ";
    } else if (importPath == nullptr) {
      importPath = argv[i];
    } else {
      earlierPath = argv[i];
    }
  }
  std::string bytes, earlier;
  if (importPath == nullptr || !ReadWhole(importPath, bytes)) return Fail("no import file", 0);
  if (earlierPath != nullptr && !ReadWhole(earlierPath, earlier)) {
    return Fail("no file of the earlier text", 0);
  }
  if (bytes.compare(0, earlier.size(), earlier) != 0) return Fail("earlier text changed", 0);
  std::size_t at = earlier.size();
  std::size_t count = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find(kEnd, at);
    if (end == std::string::npos) return Fail("a message without its end", at);
    std::string_view message(bytes.data() + at, end + kEnd.size() - at);
    if (message.substr(0, 3) != "SP ") return Fail("a message not beginning with SP", at);
    std::size_t greeting = message.rfind(kGreeting);
    if (greeting == std::string_view::npos ||
        message.find("\r\n", greeting + 4) != message.size() - kEnd.size()) {
      return Fail("a message without the greeting before its end", at);
    }
    if (message.find('\x1A') != std::string_view::npos) return Fail("a Ctrl-Z", at);
    if (!LinesEndInCrLf(message)) return Fail("a line not ended by CR LF", at);
    if (!sender.empty() && message.substr(0, sender.size()) == sender) std::cout << message;
    at = end + kEnd.size();
    ++count;
  }
  std::fprintf(stderr, "whole_messages: %zu whole messages\n", count);
  return 0;
}
