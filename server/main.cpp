// SPDX-License-Identifier: GPL-2.0-or-later
// kepsrv: answers one incoming message of the BBS from its satellite database.
#include "server/run_driver.h"

int main(int argc, char** argv) { return server::RunServer(argc, argv); }
