// SPDX-License-Identifier: GPL-2.0-or-later
// Standard output, standard error and the terminal's keyboard.
#include "platform/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/descriptor_io.h"

namespace platform {
namespace {

constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kEscape = 27;
constexpr int kBreakExitCode = 255;

int keyboardFd = -1;
struct termios savedMode;

void RestoreTerminal() {
  if (keyboardFd >= 0) ::tcsetattr(keyboardFd, TCSAFLUSH, &savedMode);
}

[[noreturn]] void EndOnBreak() {
  RestoreTerminal();
  std::_Exit(kBreakExitCode);
}

extern "C" void OnBreakSignal(int) { EndOnBreak(); }

// Reads one byte; -1 when none came (a timeout or a failed read).
int ReadByte(int fd) {
  unsigned char c;
  ssize_t got;
  do {
    got = ::read(fd, &c, 1);
  } while (got < 0 && errno == EINTR);
  return got == 1 ? c : -1;
}

// The saved mode without line editing, echo or signal keys: a read returns after minBytes
// bytes, or after tenths of a second without one when minBytes is 0.
void SetRawMode(int fd, cc_t minBytes, cc_t tenths) {
  struct termios mode = savedMode;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  mode.c_cc[VMIN] = minBytes;
  mode.c_cc[VTIME] = tenths;
  ::tcsetattr(fd, TCSANOW, &mode);
}

// The rest of an escape sequence: ESC [ or ESC O, then parameters up to a final byte.
void ConsumeEscapeSequence(int fd) {
  SetRawMode(fd, 0, 1);
  int c = ReadByte(fd);
  if (c != '[' && c != 'O') return;
  while ((c = ReadByte(fd)) >= 0) {
    if (c >= 0x40 && c <= 0x7E) return;
  }
}

int OpenKeyboard() {
  if (::isatty(STDIN_FILENO)) return STDIN_FILENO;
  return ::open("/dev/tty", O_RDONLY | O_CLOEXEC);
}

}  // namespace

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

void WriteStdout(std::string_view bytes) {
  // A reader that has gone makes the write fail (and the text is lost) instead of SIGPIPE
  // ending the program with an exit code other than 0.
  std::signal(SIGPIPE, SIG_IGN);
  (void)WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

void PrintLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  WriteStdout(text);
}

void PrintError(std::string_view text) {
  std::string line = std::string(text) + "\n";
  (void)WriteAll(STDERR_FILENO, line.data(), line.size());
}

unsigned char ReadTerminalKey() {
  int fd = OpenKeyboard();
  if (fd < 0) return 0;
  if (::tcgetattr(fd, &savedMode) != 0) {
    if (fd != STDIN_FILENO) ::close(fd);
    return 0;
  }
  keyboardFd = fd;
  std::signal(SIGINT, OnBreakSignal);
  std::signal(SIGTERM, OnBreakSignal);
  SetRawMode(fd, 1, 0);
  int c = ReadByte(fd);
  if (c == kCtrlC) EndOnBreak();
  unsigned char key = c < 0 ? 0 : static_cast<unsigned char>(c);
  if (key == kEscape) {
    ConsumeEscapeSequence(fd);
    key = 0;
  }
  RestoreTerminal();
  keyboardFd = -1;
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  if (fd != STDIN_FILENO) ::close(fd);
  return key;
}

}  // namespace platform
