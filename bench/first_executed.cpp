// SPDX-License-Identifier: GPL-2.0-or-later
// The functions a run of a static program executes, in the order it first enters each: the
// program is run one instruction at a time under ptrace, and each instruction's address is
// looked up in the program's symbol table, as `nm -n -S --defined-only` prints it. Its
// output is the link order that tools/link-order.sh writes: the functions a typical run
// executes laid out together, so that it faults in as few pages of code as it can.
//
//   kepsrv_first_executed SYMBOLS PROGRAM [ARGUMENT...]
//
// The program's own output goes to /dev/null. Exits 0 when the program ran to its end, 1
// when it could not be traced.
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Function {
  unsigned long start = 0;
  unsigned long size = 0;
  std::string name;
  bool entered = false;
};

// The code symbols of nm's listing ("ADDRESS SIZE TYPE NAME"), sorted by address.
bool ReadFunctions(const char* path, std::vector<Function>& functions) {
  std::FILE* listing = std::fopen(path, "r");
  if (listing == nullptr) return false;
  char line[4096];
  while (std::fgets(line, sizeof line, listing) != nullptr) {
    unsigned long start = 0, size = 0;
    char type = 0;
    char name[4000];
    if (std::sscanf(line, "%lx %lx %c %3999s", &start, &size, &type, name) != 4) continue;
    if (type != 't' && type != 'T' && type != 'W' && type != 'w' && type != 'i') continue;
    functions.push_back({start, size, name, false});
  }
  std::fclose(listing);
  // Stable, so that of names at one address (aliases) the same one is taken every time.
  std::stable_sort(functions.begin(), functions.end(),
                   [](const Function& a, const Function& b) { return a.start < b.start; });
  return !functions.empty();
}

// The function whose code holds the address, or nullptr.
Function* FunctionAt(std::vector<Function>& functions, unsigned long address) {
  auto after = std::upper_bound(functions.begin(), functions.end(), address,
                                [](unsigned long a, const Function& f) { return a < f.start; });
  if (after == functions.begin()) return nullptr;
  Function& f = *(after - 1);
  return address < f.start + std::max(f.size, 1UL) ? &f : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kepsrv_first_executed SYMBOLS PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  std::vector<Function> functions;
  if (!ReadFunctions(argv[1], functions)) {
    std::fprintf(stderr, "kepsrv_first_executed: no code symbols in %s\n", argv[1]);
    return 1;
  }
  const pid_t child = ::fork();
  if (child < 0) return 1;
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return 1;
  for (;;) {
    user_regs_struct registers;
    if (::ptrace(PTRACE_GETREGS, child, nullptr, &registers) != 0) return 1;
    Function* f = FunctionAt(functions, registers.rip);
    if (f != nullptr && !f->entered) {
      f->entered = true;
      std::printf("%s\n", f->name.c_str());
    }
    if (::ptrace(PTRACE_SINGLESTEP, child, nullptr, nullptr) != 0) return 1;
    if (::waitpid(child, &status, 0) != child) return 1;
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
  }
  return WIFEXITED(status) ? 0 : 1;
}
