// SPDX-License-Identifier: GPL-2.0-or-later
// The floor of a typical message beside kepsrv in make bench: a static program that reads the
// files a run reads (KEPSRV.CFG, the message, SATEL.DAT, KEPSRV.HLP) and appends a reply of
// the same bytes to MAIL.IN in one write, and nothing else. The reply is the one kepsrv made
// for the same message, kept in REPLY.IN beforehand.
//
//   kepsrv_typical_floor MESSAGE
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

// The whole file, read from its start.
bool ReadAll(const char* path, std::string& bytes) {
  const int fd = ::open(path, O_RDONLY);
  if (fd < 0) return false;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
  ::close(fd);
  return got == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string config, message, database, help, reply;
  if (!ReadAll("KEPSRV.CFG", config) || !ReadAll(argv[1], message) ||
      !ReadAll("SATEL.DAT", database) || !ReadAll("KEPSRV.HLP", help) ||
      !ReadAll("REPLY.IN", reply)) {
    return 1;
  }
  const int mail = ::open("MAIL.IN", O_WRONLY | O_CREAT | O_APPEND, 0666);
  if (mail < 0) return 1;
  const bool written =
      ::write(mail, reply.data(), reply.size()) == static_cast<ssize_t>(reply.size());
  return ::close(mail) == 0 && written ? 0 : 1;
}
