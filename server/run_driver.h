// One run of the server: one incoming message answered into the import file.
#pragma once

namespace server {

// The whole run, given the command line; returns the exit code (0, or 255 after a break key
// at the usage screen's prompt, which ends the program at once).
int RunServer(int argc, const char* const* argv);

}  // namespace server
