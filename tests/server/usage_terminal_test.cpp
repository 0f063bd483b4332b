// SPDX-License-Identifier: GPL-2.0-or-later
// The usage screen on a real pseudo-terminal: clearing, page prompts, keys and Ctrl-C. Where
// no pseudo-terminal can be opened (a container without /dev/pts), each test skips and says so.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Why no pseudo-terminal can be opened here, or "" when one can.
std::string NoTerminalReason() {
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    return std::string("no pseudo-terminal can be opened here (openpty: ") + std::strerror(errno) +
           ")";
  }
  ::close(master);
  ::close(slave);
  return "";
}

class UsageTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = NoTerminalReason(); !why.empty()) GTEST_SKIP() << why;
  }
};

struct Terminal {
  int master = -1;
  pid_t child = -1;
  std::string seen;
};

// Starts kepsrv without parameters on a new pseudo-terminal.
Terminal StartUsage() {
  Terminal t;
  // A line-mode terminal that passes output through unchanged (no CR added before LF).
  termios mode{};
  ::cfmakeraw(&mode);
  mode.c_lflag |= ICANON | ECHO | ISIG;
  mode.c_cc[VINTR] = 3;
  mode.c_cc[VMIN] = 1;
  t.child = ::forkpty(&t.master, nullptr, &mode, nullptr);
  if (t.child == 0) {
    ::execl(KEPSRV_BINARY, KEPSRV_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return t;
}

// Reads until text has been seen (true) or the child's output ends or 10 s pass (false).
bool ReadUntil(Terminal& t, const std::string& text) {
  for (int waited = 0; waited < 100 && t.seen.find(text) == std::string::npos; ++waited) {
    pollfd ready{t.master, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    ssize_t got = ::read(t.master, buffer, sizeof buffer);
    if (got <= 0) break;
    t.seen.append(buffer, static_cast<std::size_t>(got));
  }
  return t.seen.find(text) != std::string::npos;
}

int ExitCode(Terminal& t) {
  int status = 0;
  ::waitpid(t.child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits (at most 10 s) until the program has put the terminal in raw mode to read its key, so
// that a key sent is neither echoed nor taken by the line discipline.
bool WaitForRawMode(Terminal& t) {
  for (int waited = 0; waited < 1000; ++waited) {
    termios mode{};
    if (::tcgetattr(t.master, &mode) == 0 && !(mode.c_lflag & ICANON)) return true;
    ::usleep(10000);
  }
  return false;
}

void Send(Terminal& t, const std::string& keys) {
  ASSERT_TRUE(WaitForRawMode(t));
  ASSERT_EQ(::write(t.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

std::string Erasures() {
  std::string erase;
  for (int i = 0; i < 14; ++i) erase += "\b \b";
  return erase;
}

TEST_F(UsageTerminal, ClearsPausesAndContinuesOnAnyKey) {
  Terminal t = StartUsage();
  ASSERT_GT(t.child, 0);
  ASSERT_TRUE(ReadUntil(t, " --- MORE --- "));
  EXPECT_EQ(t.seen.substr(0, 8), "\r\n\f\x1b[2J\r");
  EXPECT_NE(t.seen.find("FBB Satellite database server v1.01\r\n" + std::string(77, '~') +
                        "\r\n --- MORE --- "),
            std::string::npos);
  EXPECT_EQ(t.seen.find("This program"), std::string::npos);  // it waits for a key
  Send(t, "x");
  ASSERT_TRUE(ReadUntil(t, "      MAIL.IN\r\n    ;\r\n --- MORE --- "));
  EXPECT_NE(t.seen.find(" --- MORE --- " + Erasures() + "This program"), std::string::npos);
  EXPECT_EQ(t.seen.find('x'), std::string::npos);  // the key is not echoed
  Send(t, "\x1b[A");                               // a cursor key, consumed whole
  ASSERT_TRUE(ReadUntil(t, "    ; End of file.\r\n"));
  EXPECT_NE(t.seen.find(Erasures() + "    ; Specify the path to the help"), std::string::npos);
  EXPECT_EQ(t.seen.find("[A"), std::string::npos);
  EXPECT_EQ(ExitCode(t), 2);
  ::close(t.master);
}

TEST_F(UsageTerminal, CtrlCAtThePromptEndsWith255AndRestoresTheTerminal) {
  Terminal t = StartUsage();
  ASSERT_GT(t.child, 0);
  ASSERT_TRUE(ReadUntil(t, " --- MORE --- "));
  Send(t, "\x03");
  EXPECT_EQ(ExitCode(t), 255);
  termios mode{};
  ASSERT_EQ(::tcgetattr(t.master, &mode), 0);
  EXPECT_TRUE(mode.c_lflag & ECHO);
  EXPECT_TRUE(mode.c_lflag & ICANON);
  EXPECT_TRUE(mode.c_lflag & ISIG);
  ::close(t.master);
}

}  // namespace
