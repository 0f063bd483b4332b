// SPDX-License-Identifier: GPL-2.0-or-later
// satdat: builds, inspects and converts the satellite databases of the BBS and KEPSRV.
#include "satdat/run_satdat.h"

int main(int argc, char** argv) { return satdat::RunSatdat(argc, argv); }
