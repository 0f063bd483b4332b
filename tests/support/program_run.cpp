// SPDX-License-Identifier: GPL-2.0-or-later
// A program of the build run in a folder, with its output and exit code collected.
#include "support/program_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/scratch_dir.h"

namespace testing_support {
namespace {

// Creates an empty file and returns its name, which mkstemp writes over the X's of pattern. The
// name is an empty string when no file could be made; Exec then fails to open it and exits with
// 127.
std::string TemporaryFile() {
  char pattern[] = "/tmp/satdat-run-XXXXXX";
  int fd = ::mkstemp(pattern);
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

// Runs in the forked child and never returns. Any failure ends in exit code 127, which the parent
// can't tell from a program exiting with 127 itself. A relative binary path is resolved from
// folder, as chdir comes before execv.
[[noreturn]] void Exec(const std::string& binary, const std::vector<std::string>& args,
                       const std::string& folder, const std::string& out, const std::string& err) {
  int in = ::open("/dev/null", O_RDONLY);
  int o = ::open(out.c_str(), O_WRONLY | O_TRUNC);
  int e = ::open(err.c_str(), O_WRONLY | O_TRUNC);
  // _exit skips the exit handlers and stdio buffers that the child copied from the test process.
  if (in < 0 || o < 0 || e < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
  ::dup2(in, 0);
  ::dup2(o, 1);
  ::dup2(e, 2);
  // The pointers borrow from binary and args, which must live until execv; the null entry ends the
  // list.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(binary.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      const std::string& folder) {
  ProgramRun run;
  std::string out = TemporaryFile(), err = TemporaryFile();
  pid_t child = ::fork();
  if (child == 0) Exec(binary, args, folder, out, err);
  int status = 0;
  // A failed fork or a child ended by a signal leaves exitCode at -1.
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
  }
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  ::unlink(out.c_str());
  ::unlink(err.c_str());
  return run;
}

}  // namespace testing_support
