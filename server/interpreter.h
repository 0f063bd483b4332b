// SPDX-License-Identifier: GPL-2.0-or-later
// One body line of the incoming message turned into its answer, within the reply budget.
//
//   #NUMBER  catalog search     -A -N -P  element format    ?        help text
//   =NAME    name search        /EX       end of message    *        satellite list
//   *** EOF  end of message     !NAME     passes (passes=on) other    unknown command
#pragma once

#include <string>

#include "server/line_context.h"

namespace server {

// Cut to 253 characters; leading blanks removed, then blanks in second place removed.
std::string NormaliseLine(std::string line);

// Carries out the command of the current line; true only for an end-of-message line.
bool InterpretLine(LineContext& context);

// Adds to demand what the line, read from the body, will ask of the database when it is
// interpreted with these settings (see satdb::Demand). Every line of a message added this
// way, in any order, makes a demand that answers each of its lines as the whole file would.
void AddLineDemand(std::string line, const bbs::ExtendedSettings& extensions,
                   satdb::Demand& demand);

}  // namespace server
