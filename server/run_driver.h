// SPDX-License-Identifier: GPL-2.0-or-later
// One run of the server: one incoming message answered into the import file.
#pragma once

namespace server {

// The whole run, given the command line; returns the exit code: 0 when every message it set
// out to write is whole in the import file (and for --help and --version), 1 for a run that
// could not answer or lost an answer (the reason is in the run log), 2 for the usage screen
// shown for a wrong number of parameters. A break key at the usage screen's prompt ends the
// program at once with 255.
int RunServer(int argc, const char* const* argv);

}  // namespace server
