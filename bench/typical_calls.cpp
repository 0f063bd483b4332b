// SPDX-License-Identifier: GPL-2.0-or-later
// Beside kepsrv and its floor in make bench's typical message: a static program that makes the
// system calls a typical run of kepsrv makes, in their order, and nothing else: no line is
// read, nothing is looked up or formatted. It tells how much of the run is the files' work
// (the run log appended under its lock, the folder read for a missing MAIL.IN, the time zone,
// the record of each message made, rewritten and removed, each message written into a stretch
// made for it) and how much is kepsrv's own: the difference to kepsrv's time. The reply is
// the one kepsrv made for the same message, kept in REPLY.IN beforehand; its messages are
// written as kepsrv writes them, each in its own stretch. Written from `strace` of a run in a
// folder where KEPSRV.LOG exists and MAIL.IN does not.
//
//   kepsrv_typical_calls MESSAGE
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

namespace {

char buffer[65536];

// What the run does to a file it reads whole: the open of its name as written, a look at what
// was opened, the read of its bytes.
int OpenAndRead(const char* path, ssize_t& got) {
  struct stat info;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  (void)::fstat(fd, &info);
  got = ::read(fd, buffer, static_cast<std::size_t>(info.st_size) + 1);
  return fd;
}

// A folder read whole, as a case-blind look for a name and the look for records left take it.
void ReadFolder() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::getdents64(fd, buffer, sizeof buffer) > 0) {
  }
  ::close(fd);
}

// One message written as kepsrv writes it: under the lock, the path looked at again, before
// the first the folder read for records left and this run's record made, its record
// written, the stretch made and filled.
bool Send(int mail, int& record, std::string& recordName, const std::string& message, off_t at) {
  struct stat held, named;
  ::flock(mail, LOCK_EX);
  (void)::fstat(mail, &held);
  (void)::stat("MAIL.IN", &named);
  if (record < 0) {
    ReadFolder();
    recordName = "KEPSRV.MSG." + std::to_string(::getpid());
    record = ::open(recordName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::flock(record, LOCK_EX | LOCK_NB);
  }
  const std::string text = std::to_string(held.st_ino) + " " + std::to_string(at) + " " +
                           std::to_string(message.size()) + " " + message.substr(0, 64) + "\n";
  (void)::pwrite(record, text.data(), text.size(), 0);
  (void)::fstat(mail, &held);
  const bool written =
      ::ftruncate(mail, at + static_cast<off_t>(message.size())) == 0 &&
      ::pwrite(mail, message.data(), message.size(), at) == static_cast<ssize_t>(message.size());
  ::flock(mail, LOCK_UN);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // The reply, read beforehand: its first message and the help after it.
  std::string reply;
  {
    const int fd = ::open("REPLY.IN", O_RDONLY);
    ssize_t got;
    while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0) reply.append(buffer, got);
    if (fd >= 0) ::close(fd);
  }
  const std::size_t second = reply.find("\r\nSP ", 1);
  if (second == std::string::npos) return 1;
  const std::string first = reply.substr(0, second + 2), help = reply.substr(second + 2);

  struct stat info;
  std::signal(SIGXFSZ, SIG_IGN);
  const int log = ::open("KEPSRV.LOG", O_RDWR | O_APPEND | O_CLOEXEC);
  (void)::fstat(log, &info);
  char last;
  (void)::pread(log, &last, 1, info.st_size - 1);
  ssize_t got;
  struct stat messageInfo;
  const int message = ::open(argv[1], O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  (void)::fstat(message, &messageInfo);
  const int config = OpenAndRead("KEPSRV.CFG", got);
  ::close(config);
  (void)::lstat("MAIL.IN", &info);
  ReadFolder();
  const int database = ::open("SATEL.DAT", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  (void)::fstat(database, &info);
  (void)::read(message, buffer, static_cast<std::size_t>(messageInfo.st_size) + 1);
  (void)::read(database, buffer, static_cast<std::size_t>(info.st_size));
  ::close(database);
  const int mail = ::open("MAIL.IN", O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (mail < 0) return 1;
  const int helpFile = ::open("KEPSRV.HLP", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  (void)::fstat(helpFile, &info);
  const std::time_t now = std::time(nullptr);
  std::tm local;
  (void)::localtime_r(&now, &local);
  const std::string lines(314, 'L');
  ::flock(log, LOCK_EX);
  (void)::write(log, lines.data(), lines.size());
  ::flock(log, LOCK_UN);

  std::string recordName;
  int record = -1;
  bool whole = Send(mail, record, recordName, first, 0);
  (void)::read(helpFile, buffer, sizeof buffer);
  whole = Send(mail, record, recordName, help, static_cast<off_t>(first.size())) && whole;
  char folder[4096];
  (void)::getcwd(folder, sizeof folder);
  (void)::open("/etc/ax25/fbb/fbb.conf", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ::close(helpFile);
  (void)::fstat(record, &info);
  (void)::lstat(recordName.c_str(), &info);
  ::unlink(recordName.c_str());
  ::close(record);
  ::close(mail);
  ::close(message);
  const std::string end(103, 'E');
  ::flock(log, LOCK_EX);
  (void)::write(log, end.data(), end.size());
  ::flock(log, LOCK_UN);
  ::close(log);
  return whole ? 0 : 1;
}
