// SPDX-License-Identifier: GPL-2.0-or-later
// Another program run to its end, and where this program's own file lies.
#include "platform/program.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

// Locates the running executable's folder, tests whether a path can be run, and runs another
// program to its end. RunProgram hands the child this process's environment through environ, then
// turns a failed start, a normal exit or a fatal signal into a ProgramEnd.
extern char** environ;

namespace platform {

std::string OwnProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string own(path, static_cast<std::size_t>(length));
  const std::size_t slash = own.rfind('/');
  if (slash == std::string::npos) return {};
  // "/opt/x/prog" gives "/opt/x", and "/prog" gives "/".
  return slash == 0 ? "/" : own.substr(0, slash);
}

bool IsRunnable(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

ProgramEnd RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  ProgramEnd end;
  // argv points into these strings, so words must be complete before the pointers are taken and
  // must outlive the spawn.
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int started =
      ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (started != 0) {
    end.reason = std::strerror(started);
    return end;
  }
  int status = 0;
  pid_t waited;
  // A signal handled here can interrupt the wait while the child still runs.
  while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited < 0) {
    end.reason = std::strerror(errno);
  } else if (WIFEXITED(status)) {
    // An exit code other than 0 still counts as ran.
    end.ran = true;
    end.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.reason = std::string("ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                 ::strsignal(WTERMSIG(status)) + ")";
  }
  return end;
}

}  // namespace platform
