// SPDX-License-Identifier: GPL-2.0-or-later
// The searches of the body lines: every matching record answered within the reply budget.
#include "server/search.h"

#include <vector>

#include "bbs/reply_size.h"
#include "satdb/name_hints.h"

namespace server {
namespace {

// An empty list writes nothing, so callers can pass on the result of a look-up without testing it.
// The separator goes before each name but the first: "AO-7" and "FO-29" give "Did you mean: AO-7,
// FO-29".
void AnswerHints(LineContext& context, const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::string line = "Did you mean: ";
  for (std::size_t k = 0; k < names.size(); ++k) line += (k > 0 ? ", " : "") + names[k];
  bbs::Answer(context.reply, line);
}

void AnswerNotFoundLine(LineContext& context, SearchKey key, const std::string& target,
                        std::int32_t extra) {
  const std::string text = target + (key == SearchKey::catalog ? " NASA catalog number not found."
                                                               : " Satellite not found.");
  // The count is handed over as a fixed number: for the name "AO-99" the text is 5 + 21 = 26
  // characters, counted as 28 when extra is 0.
  bbs::Answer(context.reply, text,
              bbs::FixedCount{static_cast<std::int32_t>(text.size()) + 2 + extra});
}

}  // namespace

bool AnswerMatches(LineContext& context, SearchKey key, const std::string& target,
                   const std::function<void(const satdb::SatRecord&)>& answer) {
  const std::vector<std::size_t> matches = key == SearchKey::catalog
                                               ? satdb::FindByCatalog(context.database, target)
                                               : satdb::FindByName(context.database, target);
  for (std::size_t index : matches) {
    answer(satdb::RecordAt(context.database, index));
    ++context.state.foundCount;
    // Looked at after the answer, so the first match is answered even when the reply was over its
    // budget before, and the answer that goes over is still in foundCount.
    if (bbs::Exceeds(context.state.replySize, context.state.maxReplySize)) break;
  }
  // Tells whether something matched, not whether each match was answered: a list cut short by the
  // budget is still true.
  return !matches.empty();
}

void AnswerNotFound(LineContext& context, SearchKey key, const std::string& target,
                    std::int32_t extra) {
  AnswerNotFoundLine(context, key, target, extra);
  if (key == SearchKey::name && context.extensions.hints) {
    AnswerHints(context, LookUpCloseNames(context, target));
  }
}

std::vector<std::string> LookUpCloseNames(LineContext& context, const std::string& target) {
  // Tested before the count goes up, so ten look-ups pass and the eleventh gets an empty list.
  if (context.state.hintedMisses >= kHintedMissesMax) return {};
  ++context.state.hintedMisses;
  return satdb::CloseNames(context.state.hintNames, context.database, target);
}

// Takes names already looked up, so that one miss does not use up two of the message's look-ups.
void AnswerNameNotFound(LineContext& context, const std::string& target,
                        const std::vector<std::string>& closeNames) {
  AnswerNotFoundLine(context, SearchKey::name, target, 0);
  if (context.extensions.hints) AnswerHints(context, closeNames);
}

}  // namespace server
