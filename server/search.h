// SPDX-License-Identifier: GPL-2.0-or-later
// The searches of the body lines: every record of a catalog number or a name answered in
// database order within the reply budget, and the answer when there is none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bbs/reply_writer.h"
#include "satdb/sat_record.h"
#include "server/line_context.h"

namespace server {

enum class SearchKey { catalog, name };

// Answers each record whose catalog number is the number in target (SearchKey::catalog) or
// whose name is target without regard to case (SearchKey::name), in database order, one
// call of answer each, counted in foundCount; stops after the answer that puts the reply
// over its budget. False when no record matched.
bool AnswerMatches(LineContext& context, SearchKey key, const std::string& target,
                   const std::function<void(const satdb::SatRecord&)>& answer);

// "TARGET NASA catalog number not found." or "TARGET Satellite not found.", counted as its
// text and 2 and extra more; after a name, with hints=on and for the first kHintedMissesMax
// names of the message not found, "Did you mean: " and up to three close names of the
// database joined by ", " (nothing when no name is close), counted as its text.
void AnswerNotFound(LineContext& context, SearchKey key, const std::string& target,
                    std::int32_t extra);

// The close names of a name not found (satdb/name_hints.h), whether or not hints are on, for
// the first kHintedMissesMax names of the message looked up (counted in hintedMisses); none
// after them.
std::vector<std::string> LookUpCloseNames(LineContext& context, const std::string& target);

// "TARGET Satellite not found." as AnswerNotFound writes it for a name, and then, with
// hints=on, "Did you mean: " and the close names already looked up (nothing when there are
// none).
void AnswerNameNotFound(LineContext& context, const std::string& target,
                        const std::vector<std::string>& closeNames);

}  // namespace server
